// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

InputRecorder::InputRecorder(std::unique_ptr<InputSource> source, const std::string& path)
    : source_(std::move(source)), path_(path), out_(path) {
    out_ << "# recorded input: FRAME event\n";
    Flush();
}

void InputRecorder::Poll(int64_t frame, std::vector<InputEvent>& events) {
    size_t first = events.size();
    if (source_) source_->Poll(frame, events);
    for (size_t i = first; i < events.size(); ++i) out_ << frame << ' ' << events[i].ToString() << '\n';
    if (events.size() > first) Flush();
}

// Every frame's events reach the file at once, so a full disc ends the run as it happens
// instead of leaving a recording that stops short.
void InputRecorder::Flush() {
    errno = 0;
    if (out_.flush()) return;
    const std::string reason = errno ? std::string(": ") + std::strerror(errno) : "";
    throw std::runtime_error(path_ + ": cannot write the recording" + reason);
}

}  // namespace engine
