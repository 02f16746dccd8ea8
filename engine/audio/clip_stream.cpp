// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/clip_stream.h"

#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

ClipStream::ClipStream() : buffer_(static_cast<size_t>(kBlockFrames) * kMixChannels) {}

bool ClipStream::Start(const AudioClip& clip) {
    std::string error;
    first_ = 0;
    held_ = 0;
    return ogg_.Open(clip.Encoded(), error);
}

bool ClipStream::Refill() {
    std::string error;
    const int got = ogg_.Read(buffer_.data() + static_cast<size_t>(held_) * kMixChannels, kBlockFrames - held_, error);
    if (got <= 0) return false;
    held_ += got;
    return true;
}

const float* ClipStream::At(std::int64_t index, int count) {
    // Far behind or ahead (a loop back to the start, a muted stretch) is a seek; near ahead is
    // decoded through, which is cheaper than the seek's pre-roll.
    if (index < first_ || index > first_ + held_ + kBlockFrames) {
        if (!ogg_.Seek(index)) return nullptr;
        first_ = index;
        held_ = 0;
    }
    while (index + count > first_ + held_) {
        if (index >= first_ + held_) {
            first_ += held_;
            held_ = 0;
        } else if (index > first_) {
            // What is still ahead moves to the front of the window.
            const int keep = static_cast<int>(first_ + held_ - index);
            std::memmove(buffer_.data(), buffer_.data() + (index - first_) * kMixChannels,
                         static_cast<size_t>(keep) * kMixChannels * sizeof(float));
            first_ = index;
            held_ = keep;
        }
        if (!Refill()) return nullptr;
    }
    return buffer_.data() + (index - first_) * kMixChannels;
}

}  // namespace engine
