// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An Ogg Vorbis file in memory, decoded a block at a time. The stream shares the file's
// bytes, so whoever else held them may let go while it plays.
class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Reads the headers; false with the reason in `error`.
    bool Open(Bytes file, std::string& error);
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // The sound's length in frames, from the stream's own positions.
    std::int64_t frames() const { return frames_; }

    // Up to `frames` frames, interleaved, from where the stream is; 0 at the end, -1 on damage
    // (with the reason in `error`).
    int Read(float* interleaved, int frames, std::string& error);
    bool Seek(std::int64_t frame);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
