// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/sound.h"
#include "engine/math/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

// A fixed emplacement that wakes after a delay and sweeps a red beam clockwise round for the
// rest of the fight; the ship dies outright wherever the beam crosses it. It cannot be hit,
// and it goes out once the level is won.
class AttackerLaser : public engine::Component {
public:
    // Clockwise, degrees a second, while the beam is on.
    static constexpr float SWEEP = -25;
    // How near the beam the ship's centre must come.
    static constexpr float SHIP_RADIUS = 0.15f;

    float timer = 6;
    Kite::Sound activateSound{nullptr, 0.5f, 0.5f};
    // The beam: its pivot is the beam's origin and its x axis the beam's direction. It sits on
    // the laser or a child, so the laser's turn sweeps it.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> glowRenderer;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    // The beam's length as drawn; 0 without a beam sprite.
    float BeamLength() const;

private:
    // The far end of the beam as drawn.
    engine::Vec3 _GetRedLaserFocusPoint() const;
    void _SwitchOn(bool on);
};
