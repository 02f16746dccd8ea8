// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "core/world_record.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

// Plays the next track of its list each time a scene starts one.
class MusicRotator : public engine::Component {
public:
    std::vector<const engine::AudioClip*> audioClip;
    // The next track: the rotation goes on from scene to scene.
    static int& _index(engine::World& world) { return Kite::WorldRecord<int, "MusicRotator._index">::In(world); }

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
};
