#include "engine/platform/scripted_input.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot read the input file");
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path);
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromText(const std::string& text, const std::string& label) {
    auto script = std::make_unique<ScriptedInput>();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
        };
        size_t used = 0;
        long long frame = -1;
        try {
            frame = std::stoll(frameText, &used);
        } catch (const std::exception&) {
        }
        if (used != frameText.size() || frame < 1) fail("expected a frame number from 1, got \"" + frameText + "\"");
        std::string rest;
        std::getline(words >> std::ws, rest);
        InputEvent event;
        if (auto error = InputEvent::Parse(rest, event); !error.empty()) fail(error);
        script->byFrame_[frame].push_back(event);
    }
    return script;
}

void ScriptedInput::Poll(int64_t frame, std::vector<InputEvent>& events) {
    auto it = byFrame_.find(frame);
    if (it != byFrame_.end()) events.insert(events.end(), it->second.begin(), it->second.end());
}

}  // namespace engine
