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
    f("clip", _clip)("volume", _volume)("pitch", _pitch)("panStereo", _panStereo)("loop", _loop)("mute", _mute)(
        "playOnCreate", _playOnCreate);
}

void AudioSource::Describe(ComponentType& type) { type.Bind("Play", &AudioSource::Play).Bind("Stop", &AudioSource::Stop); }

AudioSource::~AudioSource() {
    // Normally stopped by the hooks already; a source torn down without them must not leave
    // voices reading clips that go with the world.
    Stop();
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
    VoiceSettings settings;
    settings.volume = Clamped(_volume, 0.0f, 1.0f, 0.0f);
    settings.volumeScale = Clamped(volumeScale, 0.0f, 1.0f, 0.0f);
    settings.pitch = _pitch;
    settings.pan = Clamped(_panStereo, -1.0f, 1.0f, 0.0f);
    settings.mute = _mute;
    return settings;
}

Mixer* AudioSource::VoiceMixer() const {
    AudioSystem* system = _system ? AudioSystem::WithSerial(_system) : nullptr;
    if (!system) {
        _main = {};
        _oneShots.clear();
        return nullptr;
    }
    return &system->mixer();
}

Mixer* AudioSource::StartMixer() {
    if (!IsActiveAndEnabled()) return nullptr;
    AudioSystem* system = AudioSystem::Of(world());
    if (!system) return nullptr;
    if (system->serial() != _system) {
        // Ids of a system that is gone mean nothing to this one.
        _main = {};
        _oneShots.clear();
        _system = system->serial();
    }
    return &system->mixer();
}

void AudioSource::Play() {
    Mixer* mixer = StartMixer();
    if (!mixer) return;
    mixer->Stop(_main);
    VoiceSettings settings = Settings(1.0f);
    settings.loop = _loop;
    _main = mixer->Play(_clip, settings);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    Mixer* mixer = StartMixer();
    if (!mixer) return;
    std::erase_if(_oneShots, [mixer](VoiceId id) { return !mixer->IsPlaying(id); });
    VoiceId id = mixer->Play(clip, Settings(volumeScale));
    if (id.IsValid()) _oneShots.push_back(id);
}

void AudioSource::Stop() {
    if (Mixer* mixer = VoiceMixer()) {
        mixer->Stop(_main);
        for (VoiceId id : _oneShots) mixer->Stop(id);
    }
    _main = {};
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    Mixer* mixer = VoiceMixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(_main)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [mixer](VoiceId id) { return mixer->IsPlaying(id); });
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamped(volume, 0.0f, 1.0f, 0.0f);
    if (Mixer* mixer = VoiceMixer()) {
        mixer->SetVolume(_main, _volume);
        for (VoiceId id : _oneShots) mixer->SetVolume(id, _volume);
    }
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (Mixer* mixer = VoiceMixer()) {
        mixer->SetMute(_main, _mute);
        for (VoiceId id : _oneShots) mixer->SetMute(id, _mute);
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (Mixer* mixer = VoiceMixer()) mixer->SetPitch(_main, _pitch);
}

void AudioSource::SetPanStereo(float pan) {
    _panStereo = Clamped(pan, -1.0f, 1.0f, 0.0f);
    if (Mixer* mixer = VoiceMixer()) mixer->SetPan(_main, _panStereo);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (Mixer* mixer = VoiceMixer()) mixer->SetLoop(_main, _loop);
}

// Created runs before the source counts as active, so the start waits for the activation
// that follows (at once, or when a disabled source is first enabled).
void AudioSource::OnCreate() { _startWhenActive = _playOnCreate; }

void AudioSource::OnActivate() {
    if (!std::exchange(_startWhenActive, false)) return;
    Play();
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
