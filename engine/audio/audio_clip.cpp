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
#include "engine/audio/riff_chunks.h"
#include "engine/platform/log.h"
#include "engine/platform/safe_file.h"

// Declarations only: the decoder's body defines one-letter macros, so it is compiled at the
// end of this file where they can reach nothing. (Debian ships stb_vorbis.c as stb_vorbis.h.)
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY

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
    const size_t high = SDL_AUDIO_ISBIGENDIAN(format) ? 0 : width - 1;
    for (size_t i = high; i < silence.size(); i += width) silence[i] = 0x80;
    return silence;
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
    if (frameBytes == 0 || rate <= 0) {
        error = "unsupported sample layout";
        return false;
    }
    const double seconds = static_cast<double>(bytes / frameBytes) / rate;
    if (seconds > kLongestSeconds) {
        error = "the sound is " + std::to_string(static_cast<long>(seconds / 60)) + " minutes long; at most " +
                std::to_string(static_cast<long>(kLongestSeconds / 60)) + " are loaded";
        return false;
    }
    // SDL's resampler overflows its buffer sizes on absurd rates (found by fuzzing).
    if (rate < kLowestRate || rate > kHighestRate || channels > kMostChannels) {
        error = "unsupported sample layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz (at most " + std::to_string(kMostChannels) + " channels, " + std::to_string(kLowestRate) + " to " +
                std::to_string(kHighestRate) + " Hz)";
        return false;
    }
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
    const std::string restore = previous ? previous : "";
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec layout;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    const bool loaded =
        SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &layout, &buffer, &length);
    if (!loaded) error = SDL_GetError();
    if (previous)
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, restore.c_str());
    else
        SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
    if (!loaded) return false;
    const bool ok = ToMixFormat(layout.format, layout.channels, layout.freq, buffer, length, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

std::string VorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_unexpected_eof: return "the file is truncated";
        case VORBIS_feature_not_supported: return "uses an Ogg Vorbis feature the decoder lacks";
        case VORBIS_too_many_channels: return "too many channels";
        case VORBIS_missing_capture_pattern:
        case VORBIS_invalid_first_page: return "not an Ogg Vorbis stream";
        case VORBIS_invalid_setup: return "damaged Ogg Vorbis headers";
        default: return "corrupt Ogg Vorbis data (decoder error " + std::to_string(code) + ")";
    }
}

bool DecodeOgg(const std::vector<Uint8>& file, std::vector<float>& out, std::string& error) {
    if (!OggPages::Check(file, error)) return false;
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &code, nullptr);
    if (!vorbis) {
        error = VorbisError(code);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    std::vector<float> pcm;
    pcm.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(vorbis)) * static_cast<size_t>(channels));
    std::vector<float> chunk(static_cast<size_t>(4096 * channels));
    while (true) {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
    }
    code = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    if (code != VORBIS__no_error) {
        error = VorbisError(code);
        return false;
    }
    return ToMixFormat(AUDIO_F32SYS, channels, static_cast<int>(info.sample_rate), pcm.data(),
                       pcm.size() * sizeof(float), out, error);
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

bool Decode(const std::vector<Uint8>& file, std::vector<float>& out, std::string& error) {
    if (file.empty()) {
        error = "the file is empty";
        return false;
    }
    if (file.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return false;
    }
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(file, out, error);
    if (file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0) return DecodeOgg(file, out, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples) : samples_(std::move(samples)) {
    SetName(std::move(name));
    samples_.resize(samples_.size() / kMixChannels * kMixChannels);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
    std::vector<Uint8> file;
    std::vector<float> samples;
    bool ok = ReadFile(path, file, error) && Decode(file, samples, error);
    if (ok && samples.size() < kMixChannels) {
        ok = false;
        error = "it holds no samples";
    }
    if (!ok) return nullptr;
    return std::make_unique<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples));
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

}  // namespace engine

// Third-party code: none of its warnings are ours to fix, whatever flags the build adds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
