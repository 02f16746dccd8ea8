#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

class AudioSystem;

// A place sounds come from: a main voice for its own clip (music, a looping hum) and any
// number of overlapping one-shots. It plays through the world's AudioSystem; without one, or
// while the source is inactive or disabled, every play does nothing and sounding() is false.
// Deactivating, disabling or destroying the source stops everything it started.
//
// Volume and mute reach every voice of the source at once (a muted source keeps playing in
// silence and is heard again where it is). Pitch and pan reach the main voice and every sound
// started after; a one-shot keeps what it started with. Loop is the main voice's alone.
class AudioSource final : public Component {
public:
    void Visit(Fields& f) override;
    static void Describe(ComponentType& type);

    // Restarts the clip as the main voice; one-shots go on.
    void Play();
    // An extra voice at volumeScale (0..1) of the source's volume that stops nothing else.
    void PlayVoice(const AudioClip* clip, float volumeScale = 1.0f);
    // Every voice of the source.
    void Stop();
    // True while anything the source started still sounds (or plays muted).
    bool sounding() const;

    const AudioClip* clip() const { return clip_; }
    // Taken by the next Play(); a main voice already playing goes on with its clip.
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed: 2 is an octave up and half as long; 0 or below holds the sound still.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // -1 left .. 1 right.
    float pan() const { return pan_; }
    void SetPan(float pan);
    bool loop() const { return loop_; }
    // Turning it off lets the main voice finish its current pass.
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // The sum the source's voices join; voices already playing keep theirs.
    Bus bus() const { return bus_; }
    void SetBus(Bus bus) { bus_ = bus; }
    bool playOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    ~AudioSource() override;

private:
    VoiceSettings Settings(float volumeScale) const;
    // The mixer holding this source's voices; null when there is none (the ids are dropped).
    Mixer* VoiceMixer() const;
    // The mixer of the world's system, ready to take a new voice; null when none may start.
    Mixer* StartMixer();

    const AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float pan_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnCreate_ = false;
    Bus bus_ = Bus::Main;

    bool startWhenActive_ = false;
    std::uint64_t system_ = 0;  // serial of the AudioSystem holding the voices below
    mutable VoiceId main_;
    mutable std::vector<VoiceId> extraVoices_;  // pruned of ended voices whenever one starts
};

}  // namespace engine
