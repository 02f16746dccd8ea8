// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/boss.h"

#include <cmath>

#include "core/advanced_object_pooler.h"
#include "core/game_sprite.h"
#include "core/level_progress.h"
#include "core/report_once.h"
#include "enemies/alien_bullet.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "enemies/wreck.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Runs a boss from its entry delay to its wreck. Once the delay is spent, OnFrame sounds the
// alarm, moves the boss along its figure, fires bullets and projectiles while it is seen, and
// fades the gun glows. The two glow renderers are also the muzzles: _Fire takes a bullet's
// starting point from one, lights it and passes the turn to the other. Damage ends in OnKilled,
// which shows the wreck, leaves the pickup and destroys the object.
STARWRAP_COMPONENT(Boss);

namespace {
constexpr const char* BULLET_POOL = "Boss Bullets";
// The patrol figure: 12 units wide, with a ripple of one unit that repeats six times a crossing.
constexpr float PATROL_HALF_WIDTH = 6;
constexpr float RIPPLE = 6;
// Degrees of phase a second before the level number is added.
constexpr float PATROL_SPEED = 15;
// The share of the way to the ship's height the centre line sinks in a frame.
constexpr float SINK = 1.0f / 500;
// Seconds between launches, and what each level takes off them.
constexpr float PROJECTILE_DELAY = 1;
// Level 10 waits 1 - 0.125 = 0.875 s between launches.
constexpr float PROJECTILE_DELAY_PER_LEVEL = -0.125f / 10;
// Glow alpha lost a second after a shot: a flash fades in a quarter second.
constexpr float GLOW_FADE = 4;
constexpr int LASER_DAMAGE = 5;
constexpr float EXPLOSION_SIZE = 3;

// Null covers both a missing child and a child without a SpriteRenderer, so callers need one
// check.
engine::SpriteRenderer* GlowOf(engine::SceneObject& boss, const char* name) {
    engine::SceneObject* glow = boss.Find(name);
    return glow ? glow->Get<engine::SpriteRenderer>() : nullptr;
}
}  // namespace

void Boss::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f("delay", delay)("position", position)("fire", fire)("bulletsDelay", bulletsDelay);
    f.Runtime("bulletsTimer", bulletsTimer);
    f("bulletsSpeed", bulletsSpeed);
    alarmSound.Visit(f, "alarmSound");
    bulletSound.Visit(f, "bulletSound");
    explosionSound.Visit(f, "explosionSound");
    f("pickup", pickup)("projectiles", projectiles);
    f.Runtime("projectileTimer", projectileTimer);
    f("projectileSpeed", projectileSpeed)("projectileRotate", projectileRotate);
    f.Runtime("_alarmRepeats", _alarmRepeats).Runtime("_origin", _origin);
}

void Boss::OnCreate() {
    _glowRenderer1 = GlowOf(object(), "Glow 1");
    _glowRenderer2 = GlowOf(object(), "Glow 2");
    // Glow 2 may be missing: _Fire falls back to Glow 1 whenever the gun in turn is null, so such
    // a boss shoots from Glow 1 alone. Without Glow 1 there is nothing to fall back on.
    if (!_glowRenderer1)
        engine::Log::Warning(object().Path() + ": a Boss needs a child \"Glow 1\" with a SpriteRenderer at its "
                             "gun; this one fires no bullets");
}

// _Patrol sets absolute positions around this point, so a move made to the boss from elsewhere is
// overwritten on its next patrol step.
void Boss::OnFirstFrame() { _origin = object().position(); }

void Boss::OnFrame() {
    if (!_animator) _animator = Get<engine::Animator>();
    // Done before the pause check returns, so the animation freezes with the game and resumes
    // after it.
    if (_animator) _animator->SetEnabled(!paused(world()));
    if (paused(world())) return;
    // The animation already plays during the delay, but the boss neither moves nor fires. The
    // frame that uses up the last of it still returns, so action begins on the next one.
    if (delay > 0) {
        delay -= world().clock().frameSeconds;
        return;
    }
    _Alarm();
    engine::Renderer* renderer = GetRenderer();
    // A boss whose renderer starts disabled stays hidden through the delay and appears here.
    if (renderer && !renderer->enabled()) renderer->SetEnabled(true);
    _Patrol();
    // Both launch timers count down inside these calls, so they stand still while the boss is out
    // of sight or `fire` is off. The glows below fade regardless.
    if (renderer && renderer->seen() && fire) {
        _Fire();
        _FireProjectile();
    }
    _UpdateGlow(_glowRenderer1.get());
    _UpdateGlow(_glowRenderer2.get());
}

void Boss::_Alarm() {
    const engine::AudioSource* channel = _alarmChannel.get();
    // A new play waits for the last one to end. Starting at 3, the count falls to 2, 1 and 0 as
    // the alarm sounds three times, after which the finished channel and the spent count keep it
    // silent.
    if (channel && (channel->sounding() || _alarmRepeats < 1)) return;
    _alarmChannel = alarmSound.Play(world());
    --_alarmRepeats;
}

void Boss::_Patrol() {
    float theta = position * engine::kRadiansPerDegree;
    // Phase 0 puts the boss 6 units right of the origin; phase 15 puts it at about (5.8, 1), the
    // top of the first ripple.
    object().SetPosition(_origin + engine::Vec3{PATROL_HALF_WIDTH * std::cos(theta), std::sin(RIPPLE * theta), 0});
    const Kite::LevelProgress* progress = Kite::LevelProgress::current(world());
    // Level 5 gives 20 degrees a second, a full figure in 18 s.
    float degreesPerSecond = PATROL_SPEED + (progress ? static_cast<float>(progress->GetCurrentLevel()) : 0);
    position += degreesPerSecond * world().clock().frameSeconds;
    // A phase of 359.5 becomes -0.5. Sine and cosine agree for both, so the boss does not jump,
    // and the slightly negative phase still counts as the first half for the mirroring below.
    if (position > 359) position -= 360;
    // Drawn facing -x; past half the figure it travels towards +x.
    if (engine::SpriteRenderer* sprite = GetSpriteRenderer()) sprite->mirrorX = position >= 180;
    const Kite::GameSprite* ship = Kite::GameSprite::ship(world());
    float target = ship ? ship->object().position().y : 0;
    _origin.y += (target - _origin.y) * SINK;
}

void Boss::_Fire() {
    // Picks Glow 1 for the first shot, and again when the turn has passed to a missing Glow 2.
    if (!_glowRenderer) _glowRenderer = _glowRenderer1;
    if (bulletsTimer > 0) {
        bulletsTimer -= world().clock().frameSeconds;
        return;
    }
    engine::SpriteRenderer* gun = _glowRenderer.get();
    if (!gun) return;
    engine::SceneObject* copy = Kite::AdvancedObjectPooler::GetAvailableObject(world(), BULLET_POOL);
    auto* bullet = copy ? copy->Get<AlienBullet>() : nullptr;
    // These exits leave bulletsTimer spent, so the pool is asked again next frame; the warning is
    // given once per object name.
    if (!bullet) {
        if (copy && Kite::ReportOnce::First(world(), copy->name() + " is no boss bullet"))
            engine::Log::Warning(std::string("the pool \"") + BULLET_POOL + "\" hands out " + copy->name() +
                                 ", which has no AlienBullet; bosses cannot shoot from it");
        return;
    }
    // Pooled bullets are reused, so integrity, place and speed are all set anew before activation;
    // otherwise the bullet would go live with what its last flight left.
    bullet->collisionData.structuralIntegrity = 1;
    copy->SetPosition(gun->object().position());
    bullet->speed = {0, -bulletsSpeed, 0};
    copy->SetActivated(true);
    _BulletFlash(gun);
    bulletSound.Play(world());
    bulletsTimer = bulletsDelay;
    _glowRenderer = gun == _glowRenderer1.get() ? _glowRenderer2 : _glowRenderer1;
}

engine::SceneObject* Boss::_PickProjectile() {
    if (projectiles.empty()) {
        if (Kite::ReportOnce::First(world(), this, "no projectiles"))
            engine::Log::Warning(object().Path() + ": Boss.projectiles is empty; this boss launches nothing");
        return nullptr;
    }
    // The upper bound must be exclusive for the index to stay in range: three templates need 0, 1
    // or 2.
    int index = world().random().WholeBetween(0, static_cast<int>(projectiles.size()));
    engine::SceneObject* chosen = projectiles[index].get();
    if (!chosen || !chosen->Get<BossProjectile>()) {
        if (Kite::ReportOnce::First(world(), this, "bad projectile"))
            engine::Log::Warning(object().Path() + ": Boss.projectiles/" + std::to_string(index) +
                                 " is no template with a BossProjectile; that launch is skipped");
        return nullptr;
    }
    return chosen;
}

void Boss::_FireProjectile() {
    const Kite::GameSprite* ship = Kite::GameSprite::ship(world());
    if (!ship) return;
    if (projectileTimer > 0) {
        projectileTimer -= world().clock().frameSeconds;
        return;
    }
    engine::SceneObject* chosen = _PickProjectile();
    // The timer stays spent after a bad pick, so another template is drawn next frame instead of
    // after a full delay.
    if (!chosen) return;
    // The angle is in radians: used as it is for the velocity below, converted to degrees for the
    // facing.
    float theta = GetAngle(&ship->object(), &object());
    engine::Quat facing = projectileRotate ? engine::Quat::AboutZ(theta * engine::kDegreesPerRadian)
                                           : chosen->relativeRotation();
    engine::SceneObject* copy = world().Copy(*chosen, object().position(), facing);
    // Needs no null check, since _PickProjectile accepts only templates that have a
    // BossProjectile.
    auto* projectile = copy->Get<BossProjectile>();
    projectile->speed = {std::cos(theta) * projectileSpeed, std::sin(theta) * projectileSpeed, 0};
    // An even chance of spinning the other way.
    if (world().random().WholeBetween(0, 2) == 0) projectile->rotation = -projectile->rotation;
    const Kite::LevelProgress* progress = Kite::LevelProgress::current(world());
    projectileTimer = PROJECTILE_DELAY;
    if (progress)
        projectileTimer = PROJECTILE_DELAY + static_cast<float>(progress->GetCurrentLevel()) * PROJECTILE_DELAY_PER_LEVEL;
}

void Boss::_BulletFlash(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    // Both are needed: _UpdateGlow has lowered the alpha and then disabled the renderer after the
    // previous flash.
    renderer->color.a = 1;
    renderer->SetEnabled(true);
}

void Boss::_UpdateGlow(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    if (renderer->color.a > 0) renderer->color.a -= GLOW_FADE * world().clock().frameSeconds;
    else renderer->SetEnabled(false);
}

void Boss::OnHitByLaser(Kite::GameBehaviour* opponent) {
    // Integrity is tested before the damage is taken, so 10 goes to 5, then 0, and the third
    // strike kills. A boss at 12 goes to 7, 2 and -3, and falls to the fourth.
    if (collisionData.structuralIntegrity <= 0) OnKilled(opponent);
    else collisionData.structuralIntegrity -= LASER_DAMAGE;
}

void Boss::OnKilled(Kite::GameBehaviour*) {
    // A second hit after the killing one must not leave another wreck and pickup.
    if (_killed) return;
    _killed = true;
    Wreck::Show(*this, EXPLOSION_SIZE, explosionSound.clip, explosionSound.volume, explosionSound.pitch);
    _Leavepickup();
    world().Destroy(&object());
}

void Boss::_Leavepickup() {
    engine::SceneObject* left = pickup.get();
    if (!left || !left->Get<Pickup>()) {
        engine::Log::Warning(object().Path() + ": Boss.pickup " +
                             (left ? "\"" + left->name() + "\" has no Pickup component" : std::string("is not set")) +
                             "; the boss leaves nothing behind");
        return;
    }
    world().Copy(*left, object().position(), left->relativeRotation());
    pickup = nullptr;
}
