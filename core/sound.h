// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/scene/fields.h"

namespace engine {
class AudioSource;
class World;
}

namespace Kite {

// A sound effect as designers author it: a clip with its pitch and volume, under three flat
// keys ("explosionSound", "explosionSoundPitch", "explosionSoundVolume").
struct Sound {
    const engine::AudioClip* clip = nullptr;
    float pitch = 1;
    float volume = 1;

    void Visit(engine::Fields& f, std::string_view key);
    // On the first idle effects channel; nothing when effects are muted or every channel is busy.
    engine::AudioSource* Play(engine::World& world, float pan = 0) const;
};

}  // namespace Kite
