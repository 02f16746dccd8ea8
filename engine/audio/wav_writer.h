// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

// Writes the mix format (stereo float frames at kMixRate) as a 32-bit float WAV file, for
// measuring what the mixer puts out. The sizes in the header are filled in by Close, so a
// file whose writer never closed reads as empty rather than as a wrong length.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with the file and the reason logged, when the file cannot be made.
    bool Open(const std::string& path);
    bool IsOpen() const { return out_.is_open(); }
    void Write(const float* frames, int count);
    // False, logged, when anything could not be written.
    bool Close();

private:
    void Header();

    std::ofstream out_;
    std::string path_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
