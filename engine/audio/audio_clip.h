// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/audio/ogg_stream.h"
#include "engine/scene/asset_field.h"

namespace engine {

class Assets;

// The one format everything is mixed in: clips are converted to it when they load, so the
// mixer never converts or resamples anything but pitch.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;

// A sound as stereo interleaved float samples at kMixRate. As an asset it is named after its
// file: "explosion_small" is sounds/explosion_small.wav (or .ogg), or the same under music/, in
// the first asset folder that has one. An Ogg Vorbis file already in the mix format (music)
// stays encoded and streams: each voice decodes it a block at a time as it plays, so loading
// it costs the page checks and the headers, not the whole sound.
//
// A clip whose file comes later (Assets::FindLater) loads empty and is filled in when the file
// arrives: until then it plays nothing, and whatever plays it decides whether to wait.
class AudioClip final : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";

    // `samples` is stereo interleaved at kMixRate; an odd trailing sample is dropped.
    AudioClip(std::string name, std::vector<float> samples);

    // Reads a WAV (any format SDL reads) or Ogg Vorbis file, recognised by its contents, not
    // its extension. On failure logs an error naming the file and the reason and returns null.
    // The clip is named after the file name without folder and extension.
    static std::unique_ptr<AudioClip> Load(const std::string& path);
    // The asset loader's entry. Null with the reason in `error`: where it looked when no file has
    // the name, or the file and what is wrong with it when it cannot be decoded.
    static std::unique_ptr<AudioClip> Load(Assets& assets, const std::string& name, std::string& error);

    const std::string& Name() const { return name(); }
    // Empty, its file still to come.
    bool arriving() const { return arriving_; }
    int Frames() const { return frames_; }
    double Length() const { return static_cast<double>(Frames()) / kMixRate; }
    // The decoded sound; empty for a streamed clip.
    const float* Samples() const { return samples_.data(); }
    bool streamed() const { return encoded_ != nullptr; }
    // The file of a streamed clip, shared with the streams that play it; null otherwise.
    const OggStream::Bytes& Encoded() const { return encoded_; }
    // Where a loop comes back to, streamed or not.
    const float* FirstFrame() const { return streamed() ? firstFrame_.data() : samples_.data(); }

private:
    static std::unique_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);
    // Keeps the file; `ogg` is open on it at its start.
    static std::unique_ptr<AudioClip> Streamed(std::string name, OggStream::Bytes file, OggStream& ogg,
                                               std::string& error);

    std::vector<float> samples_;
    OggStream::Bytes encoded_;
    // Takes the sound of `file`; on failure logs it and stays empty.
    void Fill(const std::filesystem::path& file);

    std::array<float, kMixChannels> firstFrame_{};
    int frames_ = 0;
    bool arriving_ = false;
};

}  // namespace engine
