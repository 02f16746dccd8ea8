// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_sprite.h"
#include "engine/anim/animation_controller.h"
#include "engine/anim/animator.h"
#include "engine/scene/ref.h"

// A mine that sits still until the ship comes near, then arms, blasts and throws a ring of
// heavy shrapnel made of alien bullets. Nothing collides with the mine itself, the nuke leaves
// it and it does not hold up the level's end. It keeps arming through a pause.
class SpaceMine : public Kite::GameSprite {
public:
    // The arming animation; its last frame shows the sprite "Mine00055".
    const engine::AnimationController* armed = nullptr;
    // The mine's own when not set.
    engine::Ref<engine::Animator> animator;
    float armedDistance = 5;
    float blastSize = 2;
    float shrapnelSpeed = 12;
    int shrapnelParts = 16;

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    enum State { IDLE = 0, ARMING = 1, BLASTING = 2, GONE = 3 };

    void _Arm();
    bool _ArmingOver();
    void _Shrapnel();

    int _state = IDLE;
};
