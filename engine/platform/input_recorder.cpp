// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/input_recorder.h"

#include <stdexcept>

namespace engine {

InputRecorder::InputRecorder(std::unique_ptr<InputSource> source, const std::string& path)
    : source_(std::move(source)), out_(path) {
    if (!out_) throw std::runtime_error(path + ": cannot write the recording");
    out_ << "# recorded input: FRAME event\n";
}

void InputRecorder::Poll(int64_t frame, std::vector<InputEvent>& events) {
    size_t first = events.size();
    if (source_) source_->Poll(frame, events);
    for (size_t i = first; i < events.size(); ++i) out_ << frame << ' ' << events[i].ToString() << '\n';
    out_.flush();
}

}  // namespace engine
