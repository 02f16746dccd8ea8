// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio_channels.h"

#include "core/player_settings.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(AudioChannels);

void AudioChannels::OnCreate() {
    // Every scene that plays has its sound channels: the player's stored choices come in here.
    PlayerSettings::Read(world());
    auto& kept = channels(world());
    kept.clear();
    // The effects are evened out together before the music joins them, so a level's stream of
    // shots and blasts does not bury the music.
    for (engine::AudioSource* source : object().GetAll<engine::AudioSource>()) {
        source->SetBus(engine::Bus::Effects);
        kept.emplace_back(source);
    }
}

void AudioChannels::OnDestroyed() { channels(world()).clear(); }

engine::AudioSource* AudioChannels::GetAvailableChannel(engine::World& world) {
    for (auto& channel : channels(world))
        if (channel && !channel->sounding()) return channel.get();
    return nullptr;
}

engine::AudioSource* AudioChannels::Play(engine::World& world, const engine::AudioClip* audioClip, float volumeScale,
                                         float panStereo, float pitch) {
    if (mute(world) || !audioClip) return nullptr;
    engine::AudioSource* channel = GetAvailableChannel(world);
    if (!channel) return nullptr;
    channel->SetPan(panStereo);
    channel->SetPitch(pitch);
    channel->PlayVoice(audioClip, volumeScale);
    return channel;
}

}  // namespace Kite
