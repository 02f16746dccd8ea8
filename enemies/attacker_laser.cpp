// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/attacker_laser.h"

#include <cmath>

#include "core/game_behaviour.h"
#include "core/game_sprite.h"
#include "core/level_state.h"
#include "core/ship_state.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Keeps a beam dark until a countdown ends, then turns its object a little every frame and kills a
// ship the beam crosses. The beam renderer's enabled flag doubles as the state: OnCreate clears
// it, OnFrame counts down while it is clear and sweeps while it is set, and OnAfterFrame tests for
// a hit when it is set. Pausing holds both countdown and sweep.
STARWRAP_COMPONENT(AttackerLaser);

void AttackerLaser::Visit(engine::Fields& f) {
    f("timer", timer);
    activateSound.Visit(f, "activateSound");
    f("spriteRenderer", spriteRenderer)("glowRenderer", glowRenderer);
}

void AttackerLaser::OnCreate() {
    if (!spriteRenderer)
        engine::Log::Warning(object().Path() + ": AttackerLaser.spriteRenderer names no beam; this laser does nothing");
    _SwitchOn(false);
}

void AttackerLaser::_SwitchOn(bool on) {
    if (engine::SpriteRenderer* beam = spriteRenderer.get()) beam->SetEnabled(on);
    if (engine::SpriteRenderer* glow = glowRenderer.get()) glow->SetEnabled(on);
}

void AttackerLaser::OnFrame() {
    engine::SpriteRenderer* beam = spriteRenderer.get();
    if (!beam || Kite::GameBehaviour::paused(world())) return;
    // A won level is not lost to a beam that sweeps on through the fade or the ending.
    if (Kite::LevelState::IsLevelWon(world())) {
        _SwitchOn(false);
        return;
    }
    float seconds = world().clock().frameSeconds;
    // The frame that ends the countdown falls through to the sweep. At 25 degrees a second a 0.02
    // s frame turns 0.5 degrees, and a full round takes 14.4 s.
    if (!beam->enabled()) {
        timer -= seconds;
        if (timer > 0) return;
        activateSound.Play(world());
        _SwitchOn(true);
    }
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(SWEEP * seconds));
}

void AttackerLaser::OnAfterFrame() {
    const engine::SpriteRenderer* beam = spriteRenderer.get();
    if (!beam || Kite::GameBehaviour::paused(world()) || !beam->enabled()) return;
    Kite::GameSprite* ship = Kite::GameSprite::ship(world());
    if (!ship || !ship->object().activeInScene()) return;
    engine::Vec3 s = ship->object().position(), from = object().position(), to = _GetRedLaserFocusPoint();
    if (!Kite::GameBehaviour::CircleLine(s.x, s.y, SHIP_RADIUS, from.x, from.y, to.x, to.y)) return;
    // Noted before the kill, so the laser's name is already on record when OnKilled runs.
    if (Kite::ShipState* state = Kite::ShipState::current(world())) state->NoteHarm(object().name());
    ship->OnKilled(nullptr);
}

float AttackerLaser::BeamLength() const {
    const engine::SpriteRenderer* beam = spriteRenderer.get();
    if (!beam || !beam->sprite) return 0;
    // A sprite 8 units long under a world scale of 1.5 gives 12.
    return beam->sprite->worldSize().x * beam->object().worldScale().x;
}

engine::Vec3 AttackerLaser::_GetRedLaserFocusPoint() const {
    const engine::SpriteRenderer* beam = spriteRenderer.get();
    if (!beam || !beam->sprite) return {};
    const engine::SceneObject& part = beam->object();
    float phi = part.angle() * engine::kRadiansPerDegree;
    float length = BeamLength();
    engine::Vec3 origin = part.position();
    // From an origin of (1, 2), a beam 12 long at 90 degrees ends at (1, 14).
    return {origin.x + length * std::cos(phi), origin.y + length * std::sin(phi), 0};
}
