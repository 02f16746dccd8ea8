// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

// Plays the next track of its list each time a scene starts one.
class MusicRotator : public engine::Component {
public:
    std::vector<const engine::AudioClip*> audioClip;
    static int _index;

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
};
