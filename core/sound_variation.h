// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>

#include "core/sound.h"

namespace Kite {

// Plays a sound heard many times a second (the gun) a little differently each time: its
// pitch and loudness step round a short fixed cycle, so a whole level of it does not drill.
// A fixed cycle rather than chance, so it takes nothing from the run's random numbers.
class SoundVariation {
public:
    engine::AudioSource* Play(engine::World& world, const Sound& sound, float pan = 0);

private:
    std::size_t _next = 0;
};

}  // namespace Kite
