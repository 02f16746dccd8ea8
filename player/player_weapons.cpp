// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "core/pooled_copy.h"
#include "core/audio_channels.h"
#include "core/level_state.h"
#include "core/report_once.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "player/laser.h"
#include "player/player.h"
#include "player/player_bullet.h"

namespace {
// A muzzle glow loses this much alpha per second after a shot.
constexpr float GLOW_FADE = 10;
// Seconds a picked-up weapon lasts.
constexpr float WEAPON_TIME = 10;
// The main gun fires from the nose, the side cannons from 38 degrees to either side of it.
constexpr float MAIN_GUN_DISTANCE = 0.7f;
constexpr float CANNON_DISTANCE = 0.5f, CANNON_ANGLE = 38;
constexpr int CANNON_INTEGRITY = 1;
constexpr engine::Color GUN_GLOW{1, 0.75f, 0, 1};
// Taken as they stand, above 1: the phaser's glow saturates to the violet of its own sprite.
constexpr engine::Color PHASER_GLOW{128, 128, 255, 1};
constexpr float LASER_TTL = 0.16f, LASER_SIZE = 5;
constexpr float PAN_LEFT = -1, PAN_RIGHT = 1;
}  // namespace

// At this rate a glow of alpha 1 is gone in a tenth of a second. Once spent it is switched off and
// held at zero until _SetGlow lights it again.
void Player::_UpdateGlow(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    float alpha = renderer->color.a - world().clock().frameSeconds * GLOW_FADE;
    if (alpha < 0) {
        renderer->SetEnabled(false);
        alpha = 0;
    }
    renderer->color.a = alpha;
}

// Runs the guns and the current weapon for one frame. Once the level is won it returns at once,
// leaving the shield as it stood.
void Player::_UpdateWeapons() {
    if (Kite::LevelState::IsLevelWon(world())) return;
    // Switched off each frame and on again only in the Shield case, so changing weapon drops the
    // shield without further code.
    if (_shieldRenderer) _shieldRenderer->SetEnabled(false);
    engine::Renderer* renderer = GetRenderer();
    // A ship that is not seen neither fires nor shows its shield.
    if (!renderer || !renderer->seen()) return;
    // The main gun fires whatever the weapon; phaser, laser and shield come on top of it.
    _FireBullets(weaponType);
    switch (weaponType) {
        case WeaponType::Shield:
            if (_shieldRenderer) _shieldRenderer->SetEnabled(true);
            break;
        case WeaponType::Phaser: _FirePhaser(); break;
        case WeaponType::Laser: _FireLaser(); break;
        // Cannons need no case here, because _FireBullets fires them with the main gun.
        default: break;
    }
}

// weaponType is the weapon asked for and _weaponType the one this method last saw. A difference
// restarts the timer at WEAPON_TIME, or at zero for None.
void Player::_UpdateWeaponTimer() {
    if (weaponType != _weaponType) {
        _weaponType = weaponType;
        weaponTimer = weaponType == WeaponType::None ? 0 : WEAPON_TIME;
    }
    if (weaponType == WeaponType::None) return;
    weaponTimer -= world().clock().frameSeconds;
    if (weaponTimer > 0) return;
    // _weaponType catches up on the next call, which also resets the timer to zero.
    weaponType = WeaponType::None;
    Pickup::ResetUI(world(), Pickup::WEAPON_ICON);
    if (!deactivateSound.clip) return;
    deactivateSound.Play(world());
    // Cleared after playing, so the next weapon ends silently unless SetDeactivateSound supplies a
    // sound again.
    deactivateSound = {};
}

void Player::SetDeactivateSound(const Kite::Sound& sound) { deactivateSound = sound; }

// Fires once the delay has run out, on the frame after the timer reaches zero or less. With a
// delay of 0.05 and frames of 0.02 seconds it goes 0.03, 0.01, -0.01, and the following frame
// fires.
void Player::_FireBullets(WeaponType type) {
    if (bulletsTimer > 0) {
        bulletsTimer -= world().clock().frameSeconds;
        return;
    }
    // The glow is placed on the bullet just fired; if none was available, _SetGlow gets null and
    // does nothing.
    _SetGlow(_FireBullet(MAIN_GUN_DISTANCE, 0, bulletsStructuralIntegrity), _glowMainGunRenderer.get(), GUN_GLOW);
    float pan = 0;
    if (type == WeaponType::Cannons) {
        _SetGlow(_FireBullet(CANNON_DISTANCE, CANNON_ANGLE, CANNON_INTEGRITY), _glowLeftCannonRenderer.get(), GUN_GLOW);
        _SetGlow(_FireBullet(CANNON_DISTANCE, -CANNON_ANGLE, CANNON_INTEGRITY), _glowRightCannonRenderer.get(),
                 GUN_GLOW);
        // With cannons the shot sounds twice, here on the right and below on the left; the main
        // gun alone sounds once, in the centre.
        _bulletVariation.Play(world(), bulletSound, PAN_RIGHT);
        pan = PAN_LEFT;
    }
    _bulletVariation.Play(world(), bulletSound, pan);
    bulletsTimer = bulletsDelay;
}

// Returns the launched bullet's object, or null when no copy can be had. The angle sets only where
// the bullet starts: side cannon shots fly parallel to the nose.
engine::SceneObject* Player::_FireBullet(float distance, float angle, int structuralIntegrity) {
    auto* bullet = Kite::TakePooledCopy<PlayerBullet>(world(), "Player Bullets", "PlayerBullet");
    if (!bullet) return nullptr;
    engine::SceneObject* copy = &bullet->object();
    engine::Quat heading = object().rotation();
    // The ship's own velocity is added, so shots leave at BULLET_SPEED relative to a moving ship.
    bullet->speed = heading.Rotate({BULLET_SPEED, 0, 0}) + speed;
    bullet->collisionData.structuralIntegrity = structuralIntegrity;
    copy->SetRotation(heading);
    SetAroundZ(copy, distance, angle);
    // Activated only after its speed, integrity and place are set, since a pooled copy may carry
    // those of an earlier shot.
    copy->SetActivated(true);
    return copy;
}

void Player::_SetGlow(engine::SceneObject* source, engine::SpriteRenderer* renderer, engine::Color color) {
    if (!source || !renderer) return;
    renderer->object().SetPosition(source->position());
    renderer->color = color;
    renderer->SetEnabled(true);
}

// Hands the target found so far on to each next search, so the lists compete for one result.
// Pickups and stranded pilots are left out and are not aimed at.
Kite::GameBehaviour* Player::_GetClosest() {
    Kite::GameBehaviour* target = GetClosest(Asteroid::asteroids(world()), nullptr, false);
    target = GetClosest(Alien::aliens(world()), target, false);
    target = GetClosest(AlienBullet::alienBullets(world()), target, false);
    target = GetClosest(Boss::bosses(world()), target, false);
    return GetClosest(BossProjectile::bossProjectiles(world()), target, false);
}

void Player::_FirePhaser() {
    if (phaserTimer > 0) {
        phaserTimer -= world().clock().frameSeconds;
        return;
    }
    Kite::GameBehaviour* target = _GetClosest();
    // The timer is left run out, so the phaser fires as soon as a target appears.
    if (!target) return;
    auto* bolt = Kite::TakePooledCopy<PlayerBullet>(world(), "Player Phaser", "PlayerBullet");
    if (!bolt) return;
    engine::SceneObject* copy = &bolt->object();
    // In radians, as the cosine and sine below need; SetAngles gets it converted to degrees. The
    // bolt is aimed at the target, whichever way the ship faces.
    float a = GetAngle(&target->object(), &object());
    bolt->speed = engine::Vec3{std::cos(a) * PHASER_SPEED, std::sin(a) * PHASER_SPEED, 0} + speed;
    bolt->collisionData.structuralIntegrity = phaserStructuralIntegrity;
    copy->SetPosition(object().position());
    copy->SetAngles({0, 0, a * engine::kDegreesPerRadian});
    copy->SetActivated(true);
    phaserSound.Play(world());
    phaserTimer = phaserDelay;
    _SetGlow(copy, _glowPhaserRenderer.get(), PHASER_GLOW);
}

// Copies the beam template for each shot and hands the copy the ship and its target. A missing
// template, or one without a Laser component, is reported once and nothing is fired.
void Player::_FireLaser() {
    if (!laser) {
        if (Kite::ReportOnce::First(world(), this, "no laser"))
            engine::Log::Warning(object().Path() + ": Player.laser names no beam template; the laser cannot fire");
        return;
    }
    if (laserTimer > 0) {
        laserTimer -= world().clock().frameSeconds;
        return;
    }
    Kite::GameBehaviour* target = _GetClosest();
    if (!target) return;
    engine::SceneObject* copy = world().Copy(*laser);
    Laser* beam = copy ? copy->Get<Laser>() : nullptr;
    if (!beam) {
        // A copy without a beam is of no use and would otherwise stay in the world.
        if (copy) world().Destroy(copy);
        if (Kite::ReportOnce::First(world(), this, "laser without beam"))
            engine::Log::Warning(object().Path() + ": Player.laser \"" + laser->name() +
                                 "\" has no Laser component; the laser cannot fire");
        return;
    }
    beam->Fire(this, target, LASER_TTL, LASER_SIZE);
    laserSound.Play(world());
    laserTimer = laserDelay;
}
