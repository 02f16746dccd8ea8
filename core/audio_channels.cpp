#include "core/audio_channels.h"

#include "core/player_settings.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(AudioChannels);

bool AudioChannels::mute = false;
std::vector<engine::Ref<engine::AudioSource>> AudioChannels::channels;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "AudioChannels",
    [] {
        AudioChannels::mute = false;
        AudioChannels::channels.clear();
    },
    [] { return nlohmann::json{{"mute", AudioChannels::mute}, {"channels", AudioChannels::channels.size()}}; });
}

void AudioChannels::OnCreate() {
    // Every scene that plays has its sound channels: the player's stored choices come in here.
    PlayerSettings::Read(world().preferences());
    channels.clear();
    // The effects are evened out together before the music joins them, so a level's stream of
    // shots and blasts does not bury the music.
    for (engine::AudioSource* source : object().GetAll<engine::AudioSource>()) {
        source->SetBus(engine::Bus::Effects);
        channels.emplace_back(source);
    }
}

void AudioChannels::OnDestroyed() { channels.clear(); }

engine::AudioSource* AudioChannels::GetAvailableChannel() {
    for (auto& channel : channels)
        if (channel && !channel->sounding()) return channel.get();
    return nullptr;
}

engine::AudioSource* AudioChannels::Play(const engine::AudioClip* audioClip, float volumeScale, float panStereo,
                                         float pitch) {
    if (mute || !audioClip) return nullptr;
    engine::AudioSource* channel = GetAvailableChannel();
    if (!channel) return nullptr;
    channel->SetPan(panStereo);
    channel->SetPitch(pitch);
    channel->PlayVoice(audioClip, volumeScale);
    return channel;
}

}  // namespace Kite
