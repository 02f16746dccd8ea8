// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound.h"

#include <cassert>

#include "core/audio_channels.h"
#include "engine/scene/asset_field.h"

namespace Kite {

void Sound::Visit(engine::Fields& f, std::string_view key) {
    // The keys are made on the stack: copying an object visits every sound it has.
    constexpr size_t kLongest = 48;
    assert(key.size() <= kLongest);
    key = key.substr(0, kLongest);
    char name[kLongest + 8];
    auto named = [&](std::string_view suffix) {
        key.copy(name, key.size());
        suffix.copy(name + key.size(), suffix.size());
        name[key.size() + suffix.size()] = '\0';
        return name;
    };
    f(named(""), clip);
    f(named("Pitch"), pitch);
    f(named("Volume"), volume);
}

engine::AudioSource* Sound::Play(engine::World& world, float pan) const {
    return AudioChannels::Play(world, clip, volume, pan, pitch);
}

}  // namespace Kite
