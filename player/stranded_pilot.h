// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"
#include "core/instance_list.h"
#include "engine/anim/animator.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"

// A pilot adrift in the arena, waiting for the ship to pick them up: frozen for `delay`, then
// drifting and spinning, and heading for the ship anew each time the wrap brings them back.
// The level is not over while one is listed. A child "Marker" (a beacon ring) swells and
// fades round a drifting pilot, so a pilot reads as someone to fetch rather than debris.
class StrandedPilot : public Kite::GameBehaviour {
public:
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "StrandedPilot.strandedPilots"> strandedPilots{};

    float delay = 0;
    int minSpeed = 1;
    int maxSpeed = 3;
    // Spin bound in degrees per frame, excluded.
    int maxRotationSpeed = 3;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<StrandedPilot, strandedPilots>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override { _Aim(); }
    void OnFrame() override;
    void OnKilled(Kite::GameBehaviour* opponent) override;

private:
    void _Aim();
    void _Animate();
    void _Pulse();

    engine::Bounds _screenBounds;
    engine::Vec2 _size;
    // Degrees per frame.
    float _rotation = 0;
    engine::Vec3 _speed;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SpriteRenderer> _marker;
    // Where the marker is in its swell, 0 to 1.
    float _pulse = 0;
};
