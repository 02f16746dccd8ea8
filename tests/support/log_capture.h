// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace testing_support {

// Collects log lines for the lifetime of the scope.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the capture must stay where it was built until
        // its destructor runs.
        previous_ = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Puts back the sink found at construction, so nested captures must end in reverse order.
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }

    bool Contains(const std::string& part) const {
        for (auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

}  // namespace testing_support
