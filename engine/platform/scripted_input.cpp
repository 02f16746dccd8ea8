// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/scripted_input.h"

#include <charconv>
#include <new>
#include <stdexcept>

#include "engine/platform/bounded_json.h"
#include "engine/platform/safe_file.h"

namespace engine {
namespace {
// Dropping '\r' here is what lets lines end in CRLF. For "  ab\r" the first kept index is 2 and
// the last is 3, giving a length of 2. A line of blanks gives an empty view.
std::string_view Trimmed(std::string_view line) {
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}
}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path) {
    auto contents = SafeFile::Read(path, kMaxBytes);
    if (contents.status != SafeFile::Status::Read)
        throw std::runtime_error(path + ": cannot read the input file: " + contents.why);
    // Running out of memory becomes the same exception type as the other failures, with the path
    // in it. Errors from FromText already name the file and line, and pass through unchanged.
    try {
        return FromText(contents.text, path);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(path + ": out of memory holding the input file's events");
    }
}

std::unique_ptr<ScriptedInput> ScriptedInput::FromText(std::string_view text, const std::string& label) {
    auto script = std::make_unique<ScriptedInput>();
    long long number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A last line without a newline has `end` at text.size(), so `start` moves past it and the
        // loop stops.
        start = end + 1;
        ++number;
        // The cut comes before the parsing, so '#' cannot appear inside an event's arguments.
        // Blank and comment lines are skipped but still counted, which keeps reported line numbers
        // true to the file.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
        };
        std::string_view frameText = line.substr(0, line.find_first_of(" \t"));
        long long frame = -1;
        // The whole word must be used up, so "12x" is refused although 12 was read; a number too
        // large for the type sets `error`.
        auto [stop, error] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        if (error != std::errc() || stop != frameText.data() + frameText.size() || frame < 1 || frame > kMaxFrame)
            fail("expected a frame number from 1 to " + std::to_string(kMaxFrame) + ", got \"" +
                 BoundedJson::Excerpt(frameText, 40) + "\"");
        InputEvent event;
        if (auto why = InputEvent::Parse(std::string(Trimmed(line.substr(frameText.size()))), event); !why.empty())
            fail(why);
        // Lines may come in any frame order, while events of the same frame keep their order in
        // the file.
        script->byFrame_[frame].push_back(event);
    }
    return script;
}

// Only an exact match delivers events, so those of a frame that is never polled are not sent
// later. Nothing is removed: polling the same frame again appends them again.
void ScriptedInput::Poll(int64_t frame, std::vector<InputEvent>& events) {
    auto it = byFrame_.find(frame);
    if (it != byFrame_.end()) events.insert(events.end(), it->second.begin(), it->second.end());
}

}  // namespace engine
