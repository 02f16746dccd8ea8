// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound.h"

#include "core/audio_channels.h"
#include "engine/scene/asset_field.h"

namespace Kite {

void Sound::Visit(engine::Fields& f, const std::string& key) {
    std::string pitchKey = key + "Pitch", volumeKey = key + "Volume";
    f(key.c_str(), clip)(pitchKey.c_str(), pitch)(volumeKey.c_str(), volume);
}

engine::AudioSource* Sound::Play(engine::World& world, float pan) const {
    return AudioChannels::Play(world, clip, volume, pan, pitch);
}

}  // namespace Kite
