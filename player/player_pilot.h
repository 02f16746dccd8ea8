// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"
#include "core/single_instance.h"
#include "engine/anim/animator.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/ref.h"

// The ship's own pilot, thrown clear when the ship is lost in the final sequence: shot out
// to the right, then turning to drift for the pick-up point below the centre, where the
// rescue ship finds them. The sprite faces along its local +x.
class PlayerPilot : public Kite::GameBehaviour {
public:
    static constexpr Kite::SingleInstance<PlayerPilot, "PlayerPilot.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<PlayerPilot, instance>(type); }

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void _Animate();
    // Bearing in degrees, 0 to 360, from the first position to the second.
    static float _Angle(engine::Vec3 position1, engine::Vec3 position2);

    engine::Ref<engine::Animator> _animator;
    engine::Bounds _screenBounds;
    engine::Vec2 _size;
    engine::Vec3 _speed;
};
