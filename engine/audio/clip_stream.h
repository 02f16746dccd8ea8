// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/ogg_stream.h"

namespace engine {

class AudioClip;

// One voice's window on a streamed clip: the frames about its play position, decoded a small
// block at a time as the position moves on. Made when the voice starts; never allocates after.
class ClipStream {
public:
    ClipStream();
    // False when the clip's data cannot be decoded (it was checked when it loaded).
    bool Start(const AudioClip& clip);
    // Frames [index, index + count) of the clip, stereo interleaved; null past the end or on damage.
    const float* At(std::int64_t index, int count);

private:
    static constexpr int kBlockFrames = 2048;
    bool Refill();

    OggStream ogg_;
    std::vector<float> buffer_;
    std::int64_t first_ = 0;  // the clip frame buffer_ starts at
    int held_ = 0;            // frames in buffer_
};

}  // namespace engine
