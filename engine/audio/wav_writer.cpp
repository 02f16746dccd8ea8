// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr std::uint32_t kBytesPerSample = sizeof(float);
constexpr std::uint32_t kFrameBytes = kBytesPerSample * kMixChannels;
constexpr std::uint16_t kFloatFormat = 3;  // WAVE_FORMAT_IEEE_FLOAT
// "RIFF" size "WAVE", "fmt " 18 bytes, "fact" 4 bytes, "data" size: 58 bytes before the samples.
constexpr std::uint32_t kHeaderBytes = 58;

// Low byte first, whatever the machine's own order: 18 in 4 bytes goes out as 12 00 00 00 in hex.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i) & 0xff));
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

// Finishes any file still open before `path_` and `frames_` are replaced, since Close needs both
// for the old one. The header written here holds zero sizes and reserves the space Close writes
// over.
bool WavWriter::Open(const std::string& path) {
    Close();
    path_ = path;
    frames_ = 0;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        Log::Error("cannot write the sound to " + path + ": " + std::strerror(errno));
        return false;
    }
    Header();
    return true;
}

// Writes at the stream's current position, so it must stay the same length on both calls: Close
// lays it over the first one, and a longer header would overwrite samples.
void WavWriter::Header() {
    // A file over 4 GB cannot say its size; it stops growing there (about six hours of sound).
    const std::uint64_t data = frames_ * kFrameBytes;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(data);
    out_.write("RIFF", 4);
    // RIFF counts what follows its own first 8 bytes: 50 for a file with no samples.
    Put(out_, kHeaderBytes - 8 + dataBytes, 4);
    out_.write("WAVEfmt ", 8);
    Put(out_, 18, 4);
    Put(out_, kFloatFormat, 2);
    Put(out_, kMixChannels, 2);
    Put(out_, kMixRate, 4);
    Put(out_, kMixRate * kFrameBytes, 4);
    Put(out_, kFrameBytes, 2);
    Put(out_, 8 * kBytesPerSample, 2);
    Put(out_, 0, 2);  // no extension
    out_.write("fact", 4);
    Put(out_, 4, 4);
    Put(out_, static_cast<std::uint32_t>(frames_), 4);
    out_.write("data", 4);
    Put(out_, dataBytes, 4);
}

void WavWriter::Write(const float* frames, int count) {
    if (!out_.is_open() || count <= 0) return;
    constexpr std::uint64_t kMostFrames = (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / kFrameBytes;
    // A block that would pass the limit is dropped whole, which keeps the 32-bit sizes in Header
    // from wrapping.
    if (frames_ + static_cast<std::uint64_t>(count) > kMostFrames) return;
    static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
    out_.write(reinterpret_cast<const char*>(frames), static_cast<std::streamsize>(count) * kFrameBytes);
    frames_ += static_cast<std::uint64_t>(count);
}

// True when nothing is open, so the destructor may call it again. A stream's failure flag sticks,
// so a Write that failed earlier is reported here too.
bool WavWriter::Close() {
    if (!out_.is_open()) return true;
    // Cleared so that an old, unrelated error is not given as the reason.
    errno = 0;
    out_.seekp(0);
    Header();
    out_.close();
    if (out_.fail()) {
        const std::string reason = errno ? std::string(": ") + std::strerror(errno) : "";
        Log::Error("cannot finish writing the sound to " + path_ + reason);
        return false;
    }
    return true;
}

}  // namespace engine
