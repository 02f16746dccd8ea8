// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Kite {

// One piece of the celebration: falls and spins until it has dropped below the view.
class Confetti : public engine::Component {
public:
    // Units per second.
    float speed = 0;
    // Degrees per second.
    float rotationSpeed = 0;
    // The piece goes once it is below -screenHeight.
    float screenHeight = 0;

    void Visit(engine::Fields& f) override;
    void OnFrame() override;

    // The celebration goes on through an ordinary pause and stands still only under a pause
    // whose panel is switched off; the pieces' own animation stops in every pause.
    static bool Stilled(engine::World& world);

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Kite
