// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/alien.h"

#include <algorithm>
#include <cmath>

#include "core/pooled_copy.h"
#include "core/audio_channels.h"
#include "core/camera_helpers.h"
#include "enemies/alien_bullet.h"
#include "enemies/wreck.h"
#include "engine/math/angle.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Drives an alien each frame: the chosen mode steers, drifts and perhaps fires, then a common move
// wraps the position at the screen's edges. Both modes share speed, which pushes add to and
// damping wears down, the movement timer between pushes, and the reload timer that a shot sets.
// The directional mode alternates between two states, waiting (0) and turning to a stored bearing
// (1). Shots and the muzzle flash reuse existing objects, so their fields are set again before
// each activation.
STARWRAP_COMPONENT(Alien);

namespace {
// Velocity kept per frame: light damping, tuned for 60 frames per second.
constexpr float DAMPING = 0.99f;
// Degrees per second while turning to the bearing, and how close counts as facing it.
constexpr float TURN_SPEED = 100;
constexpr float FACING = 3;
constexpr float EXPLOSION_SIZE = 2;
constexpr float EXPLOSION_VOLUME = 0.25f;
// The muzzle flash: a second long, a quarter unit wide; yellow for the cruising shot, blue
// for the aimed one.
constexpr float FLASH_TTL = 1;
constexpr engine::Vec3 FLASH_SCALE{0.25f, 0.25f, 0};
constexpr engine::Color CRUISE_FLASH_START{1, 1, 0, 1}, CRUISE_FLASH_END{0.25f, 0, 0, 0};
constexpr engine::Color AIMED_FLASH_START{0, 0, 1, 1}, AIMED_FLASH_END{0, 0, 0.25f, 0};
}  // namespace

void Alien::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("delay", delay)("mode", mode)("rotated", rotated)("fire", fire)("reflex", reflex)("minSpeed", minSpeed)(
        "maxSpeed", maxSpeed)("bulletsDelay", bulletsDelay)("bulletsSpeed", bulletsSpeed)("bulletsTimer", bulletsTimer);
    bulletSound.Visit(f, "bulletSound");
    f("explosionSound", explosionSound);
    f.Runtime("_state", _state).Runtime("_targetRotation", _targetRotation).Runtime("_movementTimer", _movementTimer);
}

void Alien::OnCreate() {
    // Taken once for the wrap in _ModeUpdate; a later change of camera or sprite size is not
    // followed.
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
}

void Alien::DestroyAll(engine::World& world) {
    const Kite::Members<Kite::GameBehaviour>& all = aliens(world);
    for (size_t i = 0; i < all.size(); ++i) world.Destroy(&all[i]->object());
}

void Alien::OnFrame() {
    // Must come before the animator lines: the rock that carries an alien switches its animator
    // off, and the line below would switch it on again. The alien's delay does not run down in
    // there either.
    if (object().parent()) return;
    if (!_animator) _animator = Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!paused(world()));
    if (_DelayOver(delay)) _ModeUpdate();
}

void Alien::_ModeUpdate() {
    switch (mode) {
        case Mode::Directional: _Directional(); break;
        case Mode::Cruise: _Cruise(); break;
        default: break;
    }
    // Second move of the frame, after the one in _Drift, so an alien covers almost twice its
    // speed: at 3 units per second, 3 and then the damped 2.97, about 5.97 in all.
    engine::Vec3 p = object().position() + speed * world().clock().frameSeconds;
    object().SetPosition(Kite::CameraHelpers::Wrap(p, _screenBounds, _size));
}

void Alien::_Push(float angle) {
    float p = static_cast<float>(world().random().WholeBetween(minSpeed, maxSpeed));
    // Adds to the present velocity instead of replacing it, so pushes build up. Only the damping
    // holds them back: 0.99 per frame leaves about 55 percent after 60 frames.
    speed += engine::Vec3{std::cos(angle) * p, std::sin(angle) * p, 0};
}

void Alien::_Reflex() { _movementTimer = static_cast<float>(world().random().WholeBetween(1, reflex)); }

void Alien::_Drift() {
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
    speed.x *= DAMPING;
    speed.y *= DAMPING;
}

bool Alien::_Armed() {
    engine::Renderer* renderer = GetRenderer();
    return renderer && renderer->seen() && fire;
}

void Alien::_Cruise() {
    // Without a ship there is no new push and no countdown; the alien just drifts on and slows
    // down.
    if (const Kite::GameSprite* target = ship(world())) {
        if (_movementTimer > 0) {
            _movementTimer -= world().clock().frameSeconds;
        } else {
            _Reflex();
            _Push(GetAngle(&target->object(), &object()));
        }
    }
    _Drift();
    if (_Armed()) _Fire();
}

void Alien::_Directional() {
    if (const Kite::GameSprite* target = ship(world())) {
        if (_state == 0) {
            if (_movementTimer > 0) {
                _movementTimer -= world().clock().frameSeconds;
            } else {
                // Both are taken once, here, so a ship that moves on during the turn is not
                // followed. The first is in degrees, for comparing headings; the second in
                // radians, for the lunge and the shot.
                _targetRotation = _Angle(target->object().position(), object().position());
                _targetAngle = GetAngle(&target->object(), &object());
                _state = 1;
            }
        } else if (_state == 1) {
            _Turn();
        }
    }
    _Drift();
    // Reloads here in every state, because the aimed _Fire only tests the timer. The cruising
    // _Fire counts it down itself.
    bulletsTimer -= world().clock().frameSeconds;
}

void Alien::_Turn() {
    int heading = static_cast<int>(object().angle());
    if (heading < 0) heading += 360;
    // Brings the heading into 0 to 359, the range of the bearing: an angle of -30 becomes 330, and
    // with a rotated of 90, 420 % 360 = 60.
    float c = static_cast<float>((heading + rotated) % 360);
    float turn = TURN_SPEED * world().clock().frameSeconds;
    if (_targetRotation > c) _Rotate(turn);
    else if (_targetRotation < c) _Rotate(-turn);
    // The tolerance must stay wider than one step of the turn, or the alien could swing past the
    // bearing: at 60 frames per second a step is about 1.7 degrees.
    if (std::abs(std::abs(c) - std::abs(_targetRotation)) >= FACING) return;
    // The push comes before the shot because the shot adds the alien's speed, lunge included. The
    // lunge happens even when the alien is not armed or still reloading.
    _Push(_targetAngle);
    _Reflex();
    if (_Armed()) _Fire(_targetAngle);
    _state = 0;
}

void Alien::_Rotate(float degrees) {
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(degrees));
}

// Degrees from 0 to 360, from the first position to the second. With the ship first, this points
// from the ship to the alien: an alien straight below gives -90, returned as 270.
float Alien::_Angle(engine::Vec3 position1, engine::Vec3 position2) {
    float a = std::atan2(position2.y - position1.y, position2.x - position1.x) * engine::kDegreesPerRadian;
    return a < 0 ? a + 360 : a;
}

AlienBullet* Alien::_Bullet(const char* pool) {
    return Kite::TakePooledCopy<AlienBullet>(world(), pool, "AlienBullet");
}

void Alien::_Fire() {
    const Kite::GameSprite* target = ship(world());
    if (!target) return;
    if (bulletsTimer > 0) {
        bulletsTimer -= world().clock().frameSeconds;
        return;
    }
    AlienBullet* bullet = _Bullet("Alien Bullets");
    // An empty-handed try leaves the timer run out, so the next armed frame tries again.
    if (!bullet) return;
    float theta = GetAngle(&target->object(), &object());
    _Shoot(*bullet, {std::cos(theta) * bulletsSpeed, std::sin(theta) * bulletsSpeed, 0}, CRUISE_FLASH_START,
           CRUISE_FLASH_END);
}

void Alien::_Fire(float angle) {
    if (bulletsTimer > 0) return;
    AlienBullet* bullet = _Bullet("Alien Bullets 2");
    if (!bullet) return;
    bullet->object().SetAngles({0, 0, angle * engine::kDegreesPerRadian});
    engine::Vec3 aimed{std::cos(angle) * bulletsSpeed, std::sin(angle) * bulletsSpeed, 0};
    _Shoot(*bullet, aimed + speed, AIMED_FLASH_START, AIMED_FLASH_END);
}

void Alien::_Shoot(AlienBullet& bullet, engine::Vec3 velocity, engine::Color flashStart, engine::Color flashEnd) {
    // A pooled bullet keeps what its last use left, so integrity, shooter, place and velocity are
    // all set before it is activated.
    bullet.collisionData.structuralIntegrity = 1;
    bullet.firedBy = nullptr;
    bullet.object().SetPosition(object().position());
    bullet.speed = velocity;
    bullet.object().SetActivated(true);
    _BulletFlash(flashStart, flashEnd);
    bulletSound.Play(world());
    bulletsTimer = bulletsDelay;
}

void Alien::_BulletFlash(engine::Color startColor, engine::Color targetColor) {
    // Looked up on the first shot, then kept. The glow is switched off before its fields are set,
    // so that the activation below starts the particle with them. An alien without a glow still
    // shoots.
    if (!_bulletFlash) {
        engine::SceneObject* glow = object().Find("Glow");
        auto* particle = glow ? glow->Get<Kite::Particle2D>() : nullptr;
        if (!particle) return;
        _bulletFlash = particle;
        glow->SetActivated(false);
    }
    Kite::Particle2D& flash = *_bulletFlash;
    // Needed for every shot, since the particle counts this very field down.
    flash.ttl = FLASH_TTL;
    flash.startColor = startColor;
    flash.targetColor = targetColor;
    flash.startScale = flash.targetScale = FLASH_SCALE;
    flash.object().SetActivated(true);
}

void Alien::OnKilled(Kite::GameBehaviour*) {
    // A second hit before the object is gone must not leave a second wreck.
    if (_killed) return;
    _killed = true;
    Wreck::Show(*this, EXPLOSION_SIZE, explosionSound, EXPLOSION_VOLUME, 1);
    world().Destroy(&object());
}
