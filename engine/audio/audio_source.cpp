#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace engine {

STARWRAP_COMPONENT(AudioSource);

namespace {

// Out-of-range values read as the nearest end; NaN as the quiet or centred one.
float Clamped(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

void AudioSource::Visit(Fields& f) {
    f("clip", clip_)("volume", volume_)("pitch", pitch_)("pan", pan_)("loop", loop_)("mute", mute_)(
        "playOnCreate", playOnCreate_);
}

void AudioSource::Describe(ComponentType& type) { type.Bind("Play", &AudioSource::Play).Bind("Stop", &AudioSource::Stop); }

AudioSource::~AudioSource() {
    // Normally stopped by the hooks already; a source torn down without them must not leave
    // voices reading clips that go with the world.
    Stop();
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings settings;
    settings.volume = Clamped(volume_, 0.0f, 1.0f, 0.0f);
    settings.volumeScale = Clamped(volumeScale, 0.0f, 1.0f, 0.0f);
    settings.pitch = pitch_;
    settings.pan = Clamped(pan_, -1.0f, 1.0f, 0.0f);
    settings.mute = mute_;
    settings.bus = bus_;
    return settings;
}

Mixer* AudioSource::VoiceMixer() const {
    AudioSystem* system = system_ ? AudioSystem::WithSerial(system_) : nullptr;
    if (!system) {
        main_ = {};
        extraVoices_.clear();
        return nullptr;
    }
    return &system->mixer();
}

Mixer* AudioSource::StartMixer() {
    if (!running()) return nullptr;
    AudioSystem* system = AudioSystem::Of(world());
    if (!system) return nullptr;
    if (system->serial() != system_) {
        // Ids of a system that is gone mean nothing to this one.
        main_ = {};
        extraVoices_.clear();
        system_ = system->serial();
    }
    return &system->mixer();
}

void AudioSource::Play() {
    Mixer* mixer = StartMixer();
    if (!mixer) return;
    mixer->Stop(main_);
    VoiceSettings settings = Settings(1.0f);
    settings.loop = loop_;
    main_ = mixer->Play(clip_, settings);
}

void AudioSource::PlayVoice(const AudioClip* clip, float volumeScale) {
    Mixer* mixer = StartMixer();
    if (!mixer) return;
    std::erase_if(extraVoices_, [mixer](VoiceId id) { return !mixer->IsPlaying(id); });
    VoiceId id = mixer->Play(clip, Settings(volumeScale));
    if (id.IsValid()) extraVoices_.push_back(id);
}

void AudioSource::Stop() {
    if (Mixer* mixer = VoiceMixer()) {
        mixer->Stop(main_);
        for (VoiceId id : extraVoices_) mixer->Stop(id);
    }
    main_ = {};
    extraVoices_.clear();
}

bool AudioSource::sounding() const {
    Mixer* mixer = VoiceMixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(main_)) return true;
    return std::any_of(extraVoices_.begin(), extraVoices_.end(), [mixer](VoiceId id) { return mixer->IsPlaying(id); });
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamped(volume, 0.0f, 1.0f, 0.0f);
    if (Mixer* mixer = VoiceMixer()) {
        mixer->SetVolume(main_, volume_);
        for (VoiceId id : extraVoices_) mixer->SetVolume(id, volume_);
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (Mixer* mixer = VoiceMixer()) {
        mixer->SetMute(main_, mute_);
        for (VoiceId id : extraVoices_) mixer->SetMute(id, mute_);
    }
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (Mixer* mixer = VoiceMixer()) mixer->SetPitch(main_, pitch_);
}

void AudioSource::SetPan(float pan) {
    pan_ = Clamped(pan, -1.0f, 1.0f, 0.0f);
    if (Mixer* mixer = VoiceMixer()) mixer->SetPan(main_, pan_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (Mixer* mixer = VoiceMixer()) mixer->SetLoop(main_, loop_);
}

// Created runs before the source counts as active, so the start waits for the activation
// that follows (at once, or when a disabled source is first enabled).
void AudioSource::OnCreate() { startWhenActive_ = playOnCreate_; }

void AudioSource::OnActivate() {
    if (!std::exchange(startWhenActive_, false)) return;
    Play();
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
