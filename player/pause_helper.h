// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

// Freezes its object's animation while the game is paused.
class PauseHelper : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Animator> _animator;
};
