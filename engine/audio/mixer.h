#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/audio/bus_compressor.h"
#include "engine/audio/clip_stream.h"

namespace engine {

class AudioClip;

// One play of a clip. An id goes stale when its voice ends or is stopped; every call ignores a
// stale or invalid id, so holding on to one is always safe.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice

    bool IsValid() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

// Which sum a voice joins: the main one, which passes as it is (music, a source of its own),
// or the game's sound effects, evened out by the mixer's BusCompressor first.
enum class Bus { Main, Effects };

struct VoiceSettings {
    float volume = 1.0f;       // 0..1
    float volumeScale = 1.0f;  // 0..1 of `volume`, the loudness of this one play
    float pitch = 1.0f;        // playback speed: 2 is an octave up and half as long
    float pan = 0.0f;          // -1 left .. 1 right
    bool loop = false;
    bool mute = false;         // a muted voice keeps its place in time, it is only not heard
    Bus bus = Bus::Main;
};

// Plays clips on a fixed set of voices and renders them into a stereo float buffer at kMixRate.
//
// Pan is a linear balance: pan 0 leaves a clip exactly as recorded (music and most effects play
// centred), pan p > 0 scales the left channel by 1 - p, and p < 0 the right one by 1 + p.
// Pitch resamples by linear interpolation. A pitch of 0 or below (or NaN) freezes the voice:
// silent and not moving, yet playing until it is stopped or given a positive pitch, which is
// what length / pitch says at pitch 0. Nothing plays backwards.
//
// Every call is safe from any thread; Mix runs on the audio thread and never allocates: a
// streamed clip decodes there into its voice's window, made when the voice starts.
// A voice reads its clip while it plays: stop a clip's voices (StopClip) before freeing it.
class Mixer {
public:
    static constexpr int kMaxVoices = 64;

    // Returns an invalid id for a missing or empty clip, and when every voice is busy: a playing
    // sound is never cut to make room. The first refusal of that kind is logged.
    VoiceId Play(const AudioClip* clip, const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopClip(const AudioClip* clip);
    void StopAll();

    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetPan(VoiceId id, float pan);
    void SetMute(VoiceId id, bool mute);
    // Turning looping off lets the voice finish its current pass.
    void SetLoop(VoiceId id, bool loop);

    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip (wrapped for a loop); 0 once the voice has ended.
    double Position(VoiceId id) const;
    int PlayingCount() const;

    // Overwrites `out` with `frames` stereo interleaved frames: the sum of the voices, the
    // effects' through the compressor, which may pass full scale (the device's PeakLimiter
    // brings it back under).
    void Mix(float* out, int frames);
    // Moves every voice on by `seconds` of playback without producing sound, for runs
    // without an audio device: voices end exactly when they would have on a device.
    void Advance(double seconds);

private:
    struct Voice {
        const AudioClip* clip = nullptr;  // null: the voice is free
        std::uint32_t generation = 0;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        float volumeScale = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool mute = false;
        ClipStream* stream = nullptr;  // set for a streamed clip
        Bus bus = Bus::Main;
    };
    // Frames mixed at a time: the effects' sum is made in `effects_` before it joins `out`.
    static constexpr int kBlockFrames = 256;

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void Move(Voice& voice, double frames);
    static void Render(Voice& voice, float* out, int frames);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    // Made the first time a slot plays a streamed clip, and kept for the slot's later ones.
    std::array<std::unique_ptr<ClipStream>, kMaxVoices> streams_;
    std::array<float, kBlockFrames * 2> effects_{};
    BusCompressor compressor_;
    std::uint32_t lastGeneration_ = 0;
    bool refusalLogged_ = false;
};

}  // namespace engine
