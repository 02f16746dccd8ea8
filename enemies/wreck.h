// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"
#include "engine/audio/audio_clip.h"

// What every destroyed enemy shows, the same for each: the default explosion at it, sized by
// its larger scale, its explosion sound, and its points followed by "+".
class Wreck {
public:
    static void Show(Kite::GameBehaviour& killed, float explosionSize, const engine::AudioClip* sound, float volume,
                     float pitch);
};
