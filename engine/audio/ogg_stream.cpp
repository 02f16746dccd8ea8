// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "the file is truncated";
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EVERSION: return "an Ogg Vorbis version the decoder does not know";
        case OV_EBADHEADER: return "damaged Ogg Vorbis headers";
        case OV_EIMPL: return "uses an Ogg Vorbis feature the decoder lacks";
        case OV_EBADLINK: return "a damaged link between Ogg streams";
        default: return "corrupt Ogg Vorbis data (decoder error " + std::to_string(code) + ")";
    }
}

// The decoder reads the file through these, straight from memory.
struct Memory {
    OggStream::Bytes file;
    size_t at = 0;
};

// Follows fread: the result counts whole items, not bytes, and 0 means the end. With 10 bytes
// left, a request for 4096 items of size 1 copies 10 and returns 10.
size_t ReadMemory(void* into, size_t size, size_t count, void* source) {
    auto& m = *static_cast<Memory*>(source);
    if (size == 0 || m.at >= m.file->size()) return 0;
    const size_t bytes = std::min(size * count, m.file->size() - m.at);
    std::memcpy(into, m.file->data() + m.at, bytes);
    m.at += bytes;
    return bytes / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m.file->size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at) + offset : size + offset;
    // The end itself is a valid target, which the decoder needs to learn the file's length; a
    // refused seek leaves the position as it was.
    if (to < 0 || to > size) return -1;
    m.at = static_cast<size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

}  // namespace

// The decoder library keeps the address of `memory`, so both live in one heap object that stays
// put. `open` is set after a successful open, so ov_clear runs only on a file that was opened, and
// it runs before `memory` is destroyed.
struct OggStream::Decoder {
    OggVorbis_File file{};
    Memory memory;
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

OggStream::OggStream() = default;
OggStream::~OggStream() = default;

// Starts over with a new decoder each time, so one stream can serve many plays. On failure
// decoder_ is left null, after which Read returns 0 and Seek false.
bool OggStream::Open(Bytes file, std::string& error) {
    decoder_ = std::make_unique<Decoder>();
    decoder_->memory.file = std::move(file);
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    const int code = ov_open_callbacks(&decoder_->memory, &decoder_->file, nullptr, 0, callbacks);
    if (code != 0) {
        error = VorbisError(code);
        decoder_.reset();
        return false;
    }
    decoder_->open = true;
    const vorbis_info* info = ov_info(&decoder_->file, 0);
    const ogg_int64_t total = ov_pcm_total(&decoder_->file, -1);
    if (!info || total < 0 || info->channels <= 0) {
        error = "damaged Ogg Vorbis headers";
        decoder_.reset();
        return false;
    }
    channels_ = info->channels;
    rate_ = static_cast<int>(info->rate);
    frames_ = total;
    return true;
}

// One decoder call may give fewer frames than asked, so the loop goes on until the request is
// filled or the stream ends. A short count therefore means the end, while an error gives -1 even
// after some frames were written.
int OggStream::Read(float* interleaved, int frames, std::string& error) {
    if (!decoder_) return 0;
    int done = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&decoder_->file, &pcm, frames - done, &link);
        if (got == OV_HOLE) continue;  // a gap the page checks let through: play on after it
        if (got < 0) {
            error = VorbisError(static_cast<int>(got));
            return -1;
        }
        if (got == 0) break;
        // The decoder hands out one array per channel; in stereo, frame 5 of channel 1 lands at
        // index 11.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels_; ++c) interleaved[(done + i) * channels_ + c] = pcm[c][i];
        done += static_cast<int>(got);
    }
    return done;
}

bool OggStream::Seek(std::int64_t frame) { return decoder_ && ov_pcm_seek(&decoder_->file, frame) == 0; }

}  // namespace engine
