// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/input_source.h"

namespace engine {

// Passes another source's events through and writes them in the scripted input format, so a
// played session can be replayed exactly.
class InputRecorder final : public InputSource {
public:
    // Both throw std::runtime_error when the file cannot be written.
    InputRecorder(std::unique_ptr<InputSource> source, const std::string& path);
    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    void Flush();

    std::unique_ptr<InputSource> source_;
    std::string path_;
    std::ofstream out_;
};

}  // namespace engine
