// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/asteroid.h"

#include <algorithm>
#include <cmath>

#include "core/audio_channels.h"
#include "core/camera_helpers.h"
#include "core/collision_ids.h"
#include "core/report_once.h"
#include "core/ship_state.h"
#include "effects/emitter_2d.h"
#include "effects/text_message.h"
#include "enemies/alien.h"
#include "enemies/pickup.h"
#include "engine/anim/animator.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Moves, spins and glows a rock, and breaks it into smaller ones when it is hit. A rock without a
// velocity aims at the ship on its first frame, while debris get theirs from Breakup straight
// after being copied. The surprise template is handed down from rock to debris until a rock that
// may carry it makes a copy, hides it inside and lets it go on breaking. Kills and collisions
// share one ending, which runs once per rock and differs only in the points shown.
STARWRAP_COMPONENT(Asteroid);

namespace {
// Only the small rocks of this name carry a surprise; copies keep the name with a suffix.
constexpr const char* CARRIER_NAME = "Asteroid - 3 - 1";
// The nuke pickup is never hidden in a rock.
constexpr const char* NUKE_PICKUP = "Pickup - Nuke";
// Debris leave at 1.25 units per second, each turned by up to 43 degrees within its share.
constexpr float DEBRIS_SPEED = 1.25f;
constexpr int DEBRIS_SCATTER = 44;
// A carried surprise shows dark through the rock; an alien inside turns the glow blue.
constexpr engine::Color CARRIED_COLOR{0, 0, 0.5f, 0.5f};
constexpr engine::Color ALIEN_INSIDE_GLOW{0, 0, 1, 1};
constexpr float EXPLOSION_SIZE = 1.5f;
}  // namespace

void Asteroid::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("delay", delay)("collisionDelay", collisionDelay)("debris", debris)("glowRange", glowRange)("minSpeed", minSpeed)(
        "maxSpeed", maxSpeed)("maxRotationSpeed", maxRotationSpeed)("surprise", surprise);
    explosionSound.Visit(f, "explosionSound");
    f.Runtime("_glowSpeed", _glowSpeed).Runtime("_rotation", _rotation);
}

void Asteroid::OnCreate() {
    // Bounds and size must be known before _Animate below, which wraps the position with them.
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
    // Found before a surprise is attached, so the first child is still the glow.
    if (engine::SceneObject* glow = object().child(0)) _glow = glow->Get<engine::SpriteRenderer>();
    if (!_glow && Kite::ReportOnce::First(world(), object().name() + " has no glow"))
        engine::Log::Warning(object().Path() + ": an asteroid's first child needs a SpriteRenderer, its glow");
    _Animate();
}

void Asteroid::OnFirstFrame() {
    // Debris already have a velocity from Breakup by now and keep it. The surprise also waits for
    // this frame, because a breaking rock sets that field only after the copy is made.
    if (speed.x == 0 && speed.y == 0) _Aim();
    _AddSurprise();
}

void Asteroid::DestroyAll(engine::World& world) {
    const Kite::Members<Kite::GameBehaviour>& all = asteroids(world);
    for (size_t i = 0; i < all.size(); ++i) world.Destroy(&all[i]->object());
}

void Asteroid::_Aim() {
    const Kite::GameSprite* target = ship(world());
    // With no ship to aim at, the angle is 0 and the rock leaves along positive x.
    float theta = target ? GetAngle(&target->object(), &object()) : 0;
    float s = world().random().RealBetween(minSpeed, maxSpeed);
    speed = {std::cos(theta) * s, std::sin(theta) * s, 0};
    _Spin();
}

void Asteroid::_Spin() {
    engine::Random& random = world().random();
    float sign = random.WholeBetween(-1, 1) == -1 ? -1.0f : 1.0f;
    // Degrees per frame, not per second: _Animate applies it without the frame time. Drawing from
    // 1 upwards keeps a rock from standing still.
    _rotation = sign * static_cast<float>(random.WholeBetween(1, maxRotationSpeed));
}

void Asteroid::Breakup(float a) {
    // The argument is the start of the piece's share in degrees: 120 with a scatter of 20 gives
    // 140 degrees, a velocity of about (-0.96, 0.80).
    float angle = (static_cast<float>(world().random().WholeBetween(0, DEBRIS_SCATTER)) + a) * engine::kRadiansPerDegree;
    speed = {std::cos(angle) * DEBRIS_SPEED, std::sin(angle) * DEBRIS_SPEED, 0};
    _Spin();
}

void Asteroid::OnFrame() {
    if (_DelayOver(delay)) _Animate();
}

void Asteroid::_Animate() {
    _Move();
    // Keeps rocks from creeping along an axis: with a minSpeed of 1, a speed of 0.3 becomes 0.6
    // and then 1.2 over two frames. An axis at exactly 0 stays at 0.
    if (std::abs(speed.x) < minSpeed) speed.x *= 2;
    if (std::abs(speed.y) < minSpeed) speed.y *= 2;
    if (_surprise) AddChild(_surprise.get(), {0, 0, 0});
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(_rotation));
    _Glow();
}

void Asteroid::_Move() {
    engine::Vec3 p = object().position() + speed * world().clock().frameSeconds;
    object().SetPosition(Kite::CameraHelpers::Wrap(p, _screenBounds, _size));
}

void Asteroid::_Glow() {
    if (!_glow) return;
    float alpha = _glow->color.a + _glowSpeed * world().clock().frameSeconds;
    // Setting alpha back to the limit before reversing matters: left outside, it could still be
    // outside after a shorter frame and reverse again.
    if (alpha < glowRange.x) {
        alpha = glowRange.x;
        _glowSpeed = -_glowSpeed;
    }
    if (alpha > glowRange.y) {
        alpha = glowRange.y;
        _glowSpeed = -_glowSpeed;
    }
    _glow->color.a = alpha;
}

void Asteroid::OnAfterFrame() {
    if (paused(world())) return;
    if (collisionDelay > 0) {
        engine::SpriteRenderer* renderer = GetSpriteRenderer();
        // Counts only while the rock is seen, so one waiting off screen cannot collide before it
        // has been in view for the whole delay.
        if (renderer && renderer->seen()) collisionDelay -= world().clock().frameSeconds;
        return;
    }
    UpdateCollisions(asteroids(world()), Kite::CollisionIds::ASTEROIDS);
}

bool Asteroid::_MayCarry() const {
    // A listed pickup rules out every surprise, aliens too. The weapon time below rules out only
    // surprises with "Pickup" in their name, so an alien may still be carried then.
    if (!Pickup::pickups(world()).empty()) return false;
    const Kite::ShipState* shipState = Kite::ShipState::current(world());
    if (shipState && shipState->WeaponTimeLeft() > 0 && surprise && surprise->name().find("Pickup") != std::string::npos)
        return false;
    if (surprise && surprise->name() == NUKE_PICKUP) return false;
    // Tested before the warning, so a wrong template is reported only by a rock that would have
    // carried it.
    if (!surprise || object().name().find(CARRIER_NAME) == std::string::npos) return false;
    if (surprise->Get<Pickup>() || surprise->Get<Alien>()) return true;
    if (Kite::ReportOnce::First(world(), surprise->name() + " is no surprise"))
        engine::Log::Warning(object().Path() + ": Asteroid.surprise \"" + surprise->name() +
                             "\" is neither a pickup nor an alien; nothing is carried");
    return false;
}

void Asteroid::_AddSurprise() {
    if (!_MayCarry()) return;
    _surprise = world().Copy(*surprise);
    if (engine::SceneObject* carried = _surprise.get()) {
        carried->MoveUnder(&object(), false);
        carried->SetRelativePosition({0, 0, 0});
        carried->SetRelativeRotation(object().relativeRotation());
        if (auto* sprite = carried->Get<engine::SpriteRenderer>()) {
            sprite->color = CARRIED_COLOR;
            engine::SpriteRenderer* body = GetSpriteRenderer();
            sprite->drawOrder = (body ? body->drawOrder : 0) + 2;
        }
        if (auto* animator = carried->Get<engine::Animator>()) animator->SetEnabled(false);
        // An alien can stay active, since it does nothing while it has a parent. Other surprises
        // are switched off until the rock breaks.
        if (!carried->Get<Alien>()) carried->SetActivated(false);
        else if (_glow) _glow->color = ALIEN_INSIDE_GLOW;
    }
    // Carried now, so it must not be handed on: _BreakIntoDebris gives this field to each piece. A
    // rock that may not carry it leaves above with the field intact and passes it down.
    surprise = nullptr;
}

void Asteroid::OnCollision(Kite::GameBehaviour* opponent, const std::string&) { _Kill(opponent, false); }

void Asteroid::OnKilled(Kite::GameBehaviour* opponent) { _Kill(opponent, true); }

void Asteroid::_ReleaseSurprise() {
    engine::SceneObject* freed = _surprise.get();
    if (!freed) return;
    // Leaving the parent is also what wakes an alien. The lines below undo what _AddSurprise did
    // to the colour, animator and activation.
    freed->MoveUnder(nullptr, true);
    freed->SetRotation({});
    if (auto* sprite = freed->Get<engine::SpriteRenderer>()) {
        engine::SpriteRenderer* body = GetSpriteRenderer();
        sprite->drawOrder = (body ? body->drawOrder : 0) + 1;
        sprite->color = {1, 1, 1, 1};
    }
    if (auto* animator = freed->Get<engine::Animator>()) animator->SetEnabled(true);
    freed->SetActivated(true);
    _surprise = nullptr;
}

void Asteroid::_Kill(Kite::GameBehaviour*, bool score) {
    // Two hits before the object is gone would otherwise score twice and double the debris.
    if (_broken) return;
    _broken = true;
    // Comes before the rock is destroyed, while the surprise is still its child and takes its
    // place from it.
    _ReleaseSurprise();
    engine::Vec3 at = object().position();
    explosionSound.Play(world());
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, 0);
    // Only a kill shows points, a plain collision none; 20 points read as "20+".
    if (score) Kite::TextMessage::Show(world(), std::to_string(collisionData.points) + "+", at);
    _BreakIntoDebris();
    world().Destroy(&object());
}

void Asteroid::_BreakIntoDebris() {
    int n = static_cast<int>(debris.size());
    // Empty entries still count in n, so the others keep their directions: with four entries and
    // the second empty, pieces leave from 0, 180 and 270 degrees.
    for (int i = 0; i < n; ++i) {
        if (!debris[i]) {
            if (Kite::ReportOnce::First(world(), object().name() + " debris"))
                engine::Log::Warning(object().Path() + ": Asteroid.debris/" + std::to_string(i) +
                                     " names no template; that piece is left out");
            continue;
        }
        engine::SceneObject* piece = world().Copy(*debris[i]);
        piece->SetPosition(object().position());
        piece->SetRelativeScale(object().relativeScale());
        if (auto* rock = piece->Get<Asteroid>()) {
            // Must follow the copy at once: a piece still without velocity on its first frame
            // would aim at the ship instead of flying apart.
            rock->Breakup(static_cast<float>((i * 360) / n));
            rock->surprise = surprise;
        }
    }
}
