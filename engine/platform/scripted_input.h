// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/input_source.h"

namespace engine {

// Replays an input file: one event a line, "FRAME event arguments", '#' starts a comment.
// Lines may end in CRLF.
class ScriptedInput final : public InputSource {
public:
    // Far more than hours of recorded play; a larger file is refused before it is read.
    static constexpr size_t kMaxBytes = 64 << 20;
    // About nineteen days at 60 frames a second.
    static constexpr long long kMaxFrame = 100'000'000;

    // Throws std::runtime_error naming the file (and the line of the first bad line).
    static std::unique_ptr<ScriptedInput> FromFile(const std::string& path);
    static std::unique_ptr<ScriptedInput> FromText(std::string_view text, const std::string& label = "input");

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;
    int64_t lastFrame() const { return byFrame_.empty() ? 0 : byFrame_.rbegin()->first; }

private:
    std::map<int64_t, std::vector<InputEvent>> byFrame_;
};

}  // namespace engine
