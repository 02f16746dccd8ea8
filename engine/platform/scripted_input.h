#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input_source.h"

namespace engine {

// Replays an input file: one event a line, "FRAME event arguments", '#' starts a comment.
class ScriptedInput final : public InputSource {
public:
    // Throws std::runtime_error naming the file and line of the first bad line.
    static std::unique_ptr<ScriptedInput> FromFile(const std::string& path);
    static std::unique_ptr<ScriptedInput> FromText(const std::string& text, const std::string& label = "input");

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;
    int64_t lastFrame() const { return byFrame_.empty() ? 0 : byFrame_.rbegin()->first; }

private:
    std::map<int64_t, std::vector<InputEvent>> byFrame_;
};

}  // namespace engine
