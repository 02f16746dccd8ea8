// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/missile.h"

#include <algorithm>
#include <cmath>

#include "core/game_sprite.h"
#include "enemies/alien.h"
#include "enemies/wreck.h"
#include "engine/math/angle.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Steers a missile at its target and blows it up when killed. OnFirstFrame settles the target,
// OnFrame freezes the animation with the pause and calls _Chase, and _Chase turns the nose before
// moving along it.
STARWRAP_COMPONENT(Missile);

namespace {
constexpr float EXPLOSION_SIZE = 2;
constexpr float EXPLOSION_VOLUME = 0.25f;

// The signed turn from one heading to another, the short way round, in (-180, 180].
float Turn(float from, float to) {
    // fmod keeps the sign, so a turn from 170 to -170 starts as -340 and becomes 20, while the
    // reverse gives -20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    else if (d <= -180) d += 360;
    return d;
}
}  // namespace

void Missile::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f("target", target)("speed", speed)("rotationSpeed", rotationSpeed)("explosionSound", explosionSound);
    missileSound.Visit(f, "missileSound");
}

void Missile::Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Missile, Alien::aliens>(type); }

void Missile::OnFirstFrame() {
    // A target set beforehand is kept, and the launch sound is then not played. The ship is looked
    // for just this once.
    if (target) return;
    if (const Kite::GameSprite* ship = Kite::GameSprite::ship(world())) {
        target = &ship->object();
        missileSound.Play(world());
    }
}

void Missile::OnFrame() {
    const engine::SceneObject* chased = target.get();
    if (!chased) return;
    if (!_animator) _animator = Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!paused(world()));
    if (GetRenderer() && !paused(world())) _Chase(*chased);
}

void Missile::_Chase(const engine::SceneObject& chased) {
    float seconds = world().clock().frameSeconds;
    engine::Vec3 d = chased.position() - object().position();
    float wanted = std::atan2(d.y, d.x) * engine::kDegreesPerRadian;
    float heading = object().angle();
    // At 1000 degrees a second, a 0.02 s frame allows 20 degrees, so a target 90 degrees off takes
    // five such frames to face.
    float turn = Turn(heading, wanted), most = rotationSpeed * seconds;
    object().SetAngles({0, 0, heading + std::clamp(turn, -most, most)});
    // Reads the rotation set just above, so the step follows the new heading.
    object().SetPosition(object().position() + object().rotation().Rotate({speed * seconds, 0, 0}));
}

void Missile::OnKilled(Kite::GameBehaviour*) {
    // Stops a second hit from showing another wreck.
    if (_killed) return;
    _killed = true;
    Wreck::Show(*this, EXPLOSION_SIZE, explosionSound, EXPLOSION_VOLUME, 1);
    world().Destroy(&object());
}
