// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/audio/ogg_pages.h"
#include "engine/audio/ogg_stream.h"
#include "engine/audio/riff_chunks.h"
#include "engine/platform/log.h"
#include "engine/platform/safe_file.h"


namespace engine {
namespace {
constexpr int kLowestRate = 1000, kHighestRate = 384000, kMostChannels = 8;
// The longest track is a few minutes; decoded at the mix format a minute takes 23 MB.
constexpr double kLongestSeconds = 20 * 60;
constexpr size_t kMaxFileBytes = 64 << 20;

// Silence in the file's own sample format (unsigned formats centre on half scale).
std::vector<Uint8> Silence(SDL_AudioFormat format, size_t frameBytes, size_t frames) {
    std::vector<Uint8> silence(frameBytes * frames, 0);
    if (SDL_AUDIO_ISSIGNED(format)) return silence;
    const size_t width = SDL_AUDIO_BITSIZE(format) / 8;
    // Half scale is 0x80 in the most significant byte alone. For 16-bit little-endian samples,
    // width is 2 and high is 1, so bytes 1, 3, 5 and so on are set and each sample reads 0x8000.
    const size_t high = SDL_AUDIO_ISBIGENDIAN(format) ? 0 : width - 1;
    for (size_t i = high; i < silence.size(); i += width) silence[i] = 0x80;
    return silence;
}

// A layout and a length are checked before anything is reserved for the sound: an Ogg file's
// header claims them, and a few bytes can claim years of sound in eight channels.
std::string LayoutError(int channels, int rate) {
    // SDL's resampler overflows its buffer sizes on absurd rates (found by fuzzing).
    if (rate >= kLowestRate && rate <= kHighestRate && channels >= 1 && channels <= kMostChannels) return {};
    return "unsupported sample layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
           " Hz (at most " + std::to_string(kMostChannels) + " channels, " + std::to_string(kLowestRate) + " to " +
           std::to_string(kHighestRate) + " Hz)";
}

std::string LengthError(std::int64_t frames, int rate) {
    const double seconds = static_cast<double>(frames) / rate;
    if (seconds <= kLongestSeconds) return {};
    return "the sound is " + std::to_string(static_cast<long long>(seconds / 60)) + " minutes long; at most " +
           std::to_string(static_cast<long>(kLongestSeconds / 60)) + " are loaded";
}

// 16-bit sound already at the mix rate (every sound effect the game builds) needs no
// resampler: each sample is scaled as SDL's converter scales it (by a power of two, exactly)
// and given to both channels, the same samples at a tenth of the cost.
void SixteenBitsToMixFormat(const Uint8* littleEndian, size_t frames, int channels, std::vector<float>& out) {
    constexpr float kScale = 1.0f / 32768;
    out.resize(frames * kMixChannels);
    for (size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < kMixChannels; ++channel) {
            const Uint8* sample = littleEndian + 2 * (frame * static_cast<size_t>(channels) +
                                                      static_cast<size_t>(channel % channels));
            out[frame * kMixChannels + static_cast<size_t>(channel)] =
                static_cast<float>(static_cast<Sint16>(sample[0] | sample[1] << 8)) * kScale;
        }
}

// SDL's resampler does the rate and channel conversion; it is far better than a linear one and
// load time is the place to pay for quality.
bool ToMixFormat(SDL_AudioFormat format, int channels, int rate, const void* data, size_t bytes,
                 std::vector<float>& out, std::string& error) {
    if (format == AUDIO_F32SYS && channels == kMixChannels && rate == kMixRate) {
        const float* first = static_cast<const float*>(data);
        out.assign(first, first + bytes / sizeof(float));
        return true;
    }
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    if (format == AUDIO_S16LSB && rate == kMixRate && (channels == 1 || channels == kMixChannels)) {
        SixteenBitsToMixFormat(static_cast<const Uint8*>(data), bytes / frameBytes, channels, out);
        return true;
    }
    if (frameBytes == 0) {
        error = "unsupported sample layout";
        return false;
    }
    error = LayoutError(channels, rate);
    if (error.empty()) error = LengthError(static_cast<std::int64_t>(bytes / frameBytes), rate);
    if (!error.empty()) return false;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, kMixChannels, kMixRate);
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    // Put takes an int, so long sounds go in pieces of whole frames.
    const size_t piece = (size_t{1} << 20) / frameBytes * frameBytes;
    const auto* bytesIn = static_cast<const Uint8*>(data);
    bool ok = true;
    for (size_t done = 0; ok && done < bytes; done += piece)
        ok = SDL_AudioStreamPut(stream, bytesIn + done, static_cast<int>(std::min(piece, bytes - done))) == 0;
    // Flush keeps the resampler's last few hundred frames back; a tenth of a second of silence
    // pushes them out, and the result is cut to the sound's true length.
    const std::vector<Uint8> tail = Silence(format, frameBytes, static_cast<size_t>(std::max(rate / 10, 4096)));
    ok = ok && SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
         SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
        ok = got >= 0;
        const auto frames = static_cast<size_t>(std::llround(static_cast<double>(bytes / frameBytes) * kMixRate / rate));
        if (ok) out.resize(std::min(static_cast<size_t>(got) / sizeof(float), frames * kMixChannels));
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

bool DecodeWav(const std::vector<Uint8>& file, std::vector<float>& out, std::string& error) {
    if (!RiffChunks::Check(file, error)) return false;
    // By default SDL quietly plays what it can of a cut-off file; a broken asset should say so.
    const char* previous = SDL_GetHint(SDL_HINT_WAVE_TRUNCATION);
    // Copied because SDL owns the returned string and may free it once the hint is set again.
    const std::string restore = previous ? previous : "";
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec layout;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    const bool loaded =
        SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &layout, &buffer, &length);
    // Fetched before the hint is put back, so those SDL calls cannot replace the message.
    if (!loaded) error = SDL_GetError();
    // The hint is global to the process, so it is restored whether or not loading worked. One that
    // was unset is reset rather than set to an empty string.
    if (previous)
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, restore.c_str());
    else
        SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
    if (!loaded) return false;
    const bool ok = ToMixFormat(layout.format, layout.channels, layout.freq, buffer, length, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

// The whole sound, for a file not already in the mix format. Nothing is reserved for the
// length the file claims: the samples grow as they decode, up to that length.
bool DecodeOgg(OggStream& ogg, std::vector<float>& out, std::string& error) {
    const auto channels = static_cast<size_t>(ogg.channels());
    const auto total = static_cast<size_t>(ogg.frames());
    std::vector<float> pcm;
    size_t frames = 0;
    while (frames < total) {
        const size_t block = std::min<size_t>(4096, total - frames);
        pcm.resize((frames + block) * channels);
        const int got = ogg.Read(pcm.data() + frames * channels, static_cast<int>(block), error);
        if (got < 0) return false;
        if (got == 0) break;
        frames += static_cast<size_t>(got);
    }
    pcm.resize(frames * channels);
    return ToMixFormat(AUDIO_F32SYS, ogg.channels(), ogg.rate(), pcm.data(), pcm.size() * sizeof(float), out, error);
}

bool ReadFile(const std::string& path, std::vector<Uint8>& bytes, std::string& error) {
    auto contents = SafeFile::Read(path, kMaxFileBytes);
    if (contents.status != SafeFile::Status::Read) {
        error = contents.why;
        return false;
    }
    bytes.assign(contents.text.begin(), contents.text.end());
    return true;
}

bool IsWav(const std::vector<Uint8>& file) {
    // The size test comes first so that neither comparison reads past the end. Bytes 4 to 7 lie
    // between the two tags and are not compared.
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

bool IsOgg(const std::vector<Uint8>& file) { return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0; }

// The result is whether error is still empty, so callers must pass it in empty.
bool Usable(const std::vector<Uint8>& file, std::string& error) {
    if (file.empty()) error = "the file is empty";
    else if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max())) error = "the file is too large";
    else if (!IsWav(file) && !IsOgg(file)) error = "neither a WAV nor an Ogg Vorbis file";
    return error.empty();
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples) : samples_(std::move(samples)) {
    SetName(std::move(name));
    // Cuts to whole stereo frames: 5 floats become 4, giving 2 frames. A streamed clip arrives
    // here with no samples and gets its frame count later, in Streamed.
    samples_.resize(samples_.size() / kMixChannels * kMixChannels);
    frames_ = static_cast<int>(samples_.size() / kMixChannels);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
    std::vector<Uint8> file;
    if (!ReadFile(path, file, error) || !Usable(file, error)) return nullptr;
    std::string name = std::filesystem::path(path).stem().string();
    std::vector<float> samples;
    if (IsOgg(file)) {
        if (!OggPages::Check(file, error)) return nullptr;
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file));
        OggStream ogg;
        if (!ogg.Open(bytes, error)) return nullptr;
        error = LayoutError(ogg.channels(), ogg.rate());
        if (error.empty()) error = LengthError(ogg.frames(), ogg.rate());
        if (!error.empty()) return nullptr;
        if (ogg.channels() == kMixChannels && ogg.rate() == kMixRate)
            return Streamed(std::move(name), std::move(bytes), ogg, error);
        if (!DecodeOgg(ogg, samples, error)) return nullptr;
    } else if (!DecodeWav(file, samples, error)) {
        return nullptr;
    }
    if (samples.size() < kMixChannels) {
        error = "it holds no samples";
        return nullptr;
    }
    return std::make_unique<AudioClip>(std::move(name), std::move(samples));
}

std::unique_ptr<AudioClip> AudioClip::Streamed(std::string name, OggStream::Bytes file, OggStream& ogg,
                                               std::string& error) {
    auto clip = std::make_unique<AudioClip>(std::move(name), std::vector<float>{});
    const int got = ogg.Read(clip->firstFrame_.data(), 1, error);
    if (got <= 0) {
        if (got == 0) error = "it holds no samples";
        return nullptr;
    }
    clip->frames_ = static_cast<int>(ogg.frames());
    clip->encoded_ = std::move(file);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string error;
    auto clip = LoadFile(path, error);
    if (!clip) Log::Error("cannot load sound '" + path + "': " + error);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(Assets& assets, const std::string& name, std::string& error) {
    std::optional<std::filesystem::path> file;
    for (const char* folder : {"sounds", "music"})
        if (!file) file = assets.FindFile(folder, name, {".wav", ".ogg"});
    for (const char* folder : {"sounds", "music"})
        if (auto later = file ? std::nullopt : assets.FindLater(folder, name, {".wav", ".ogg"})) {
            auto clip = std::make_unique<AudioClip>(name, std::vector<float>{});
            clip->arriving_ = true;
            assets.WaitFor(*later, [raw = clip.get()](const std::filesystem::path& arrived) { raw->Fill(arrived); });
            return clip;
        }
    if (!file) {
        error = "no clip named \"" + name + "\" (looked for sounds/" + name + ".wav or .ogg and music/" + name +
                ".wav or .ogg in the asset folders)";
        return nullptr;
    }
    std::string why;
    auto clip = LoadFile(file->string(), why);
    if (!clip) error = "cannot load sound " + file->string() + ": " + why;
    return clip;
}

void AudioClip::Fill(const std::filesystem::path& file) {
    arriving_ = false;
    std::unique_ptr<AudioClip> loaded = Load(file.string());
    if (!loaded) return;
    samples_ = std::move(loaded->samples_);
    encoded_ = std::move(loaded->encoded_);
    firstFrame_ = loaded->firstFrame_;
    frames_ = loaded->frames_;
}

}  // namespace engine
