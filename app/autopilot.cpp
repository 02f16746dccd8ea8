// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/brake_key.h"
#include "core/camera_helpers.h"
#include "core/game_sprite.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "engine/math/angle.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "player/stranded_pilot.h"

namespace app {
namespace {
// Lasers come with the waves: look for new ones twice a second.
constexpr long SCAN_FRAMES = 30;
// Something whose path passes this close within this many seconds is dodged; a big one (a
// boss) when its edge passes this close to the ship's.
constexpr float NEAR_MISS = 1.1f, LOOK_AHEAD = 1.0f, EDGE_MISS = 0.6f;
// A boss is big and seen coming from afar: it is dodged earlier.
constexpr float BOSS_LOOK_AHEAD = 2.0f;
// Under the exchange of integrity a ship stronger than a boss by this much rams it: the boss
// is destroyed and the ship keeps the difference, as its health bar and the boss's show.
constexpr int RAM_MARGIN = 15;
// Otherwise it keeps this far from a boss's edge, backing off before it turns to shoot again.
constexpr float BOSS_STANDOFF = 2.5f;
// A person reacts to something new on screen after about a quarter of a second.
constexpr long REACTION_FRAMES = 15;
// A hit that would destroy the ship this soon cannot be dodged any more: a nuke saves it.
constexpr float TOO_LATE = 0.35f;
// Crowded: this many enemies within this reach; then a nuke, at most one in this many frames.
constexpr int CROWD = 6;
constexpr float CROWD_REACH = 3.5f;
constexpr long NUKE_FRAMES = 300;
// Nearer targets are shot from where the ship is; farther ones it closes on.
constexpr float FIRING_RANGE = 5;
// With a boss on screen, only what comes this close is shot before it.
constexpr float BOSS_FOCUS = 2.0f;
// A pilot adrift is picked up, as a player would, unless an enemy is this close.
constexpr float THREAT_REACH = 3;

// Seen by the camera, if only in part, as the collision rules ask: a rock can slide along an edge
// with its centre off screen and the level waits for it.
bool OnScreen(Kite::GameBehaviour& o, const engine::Camera* camera) {
    return o.object().activeInScene() && Kite::CameraHelpers::IsVisible(o.GetSpriteRenderer(), camera);
}

engine::Vec3 Velocity(const Kite::GameBehaviour& o) {
    auto* sprite = dynamic_cast<const Kite::GameSprite*>(&o);
    return sprite ? sprite->speed : engine::Vec3{};
}

// Half the larger side of its collision box.
float Reach(Kite::GameBehaviour& o) {
    engine::Vec2 size = Kite::CameraHelpers::WorldSize(o.GetSpriteRenderer());
    return 0.5f * std::max(size.x, size.y) * o.collisionData.scale;
}

// What a nuke clears: rocks, aliens (missiles among them) and their bullets.
bool Nukable(const Kite::GameBehaviour& o) {
    return !dynamic_cast<const Boss*>(&o) && !dynamic_cast<const BossProjectile*>(&o);
}

template <class Visit>
void ForEachEnemy(engine::World& world, Visit&& visit) {
    for (auto* list : {&Asteroid::asteroids(world), &Alien::aliens(world), &Boss::bosses(world),
                       &BossProjectile::bossProjectiles(world)})
        for (size_t i = 0; i < list->size(); ++i) visit(*(*list)[i]);
}

// The nearest of what `forEach` visits that the camera sees, and how far it is.
template <class ForEach>
const Kite::GameBehaviour* NearestSeen(ForEach&& forEach, engine::Vec3 ship, const engine::Camera* camera, float& best) {
    const Kite::GameBehaviour* nearest = nullptr;
    forEach([&](Kite::GameBehaviour& o) {
        if (!OnScreen(o, camera)) return;
        float d = (o.object().position() - ship).Length();
        if (!nearest || d < best) nearest = &o, best = d;
    });
    return nearest;
}
}  // namespace

void Autopilot::Steer(engine::World& world) {
    PlayerControls::throttle(world) = PlayerControls::left(world) = PlayerControls::right(world) = false;
    if (brake_) brake_->Hold(false);
    Player* ship = Player::instance(world);
    if (!ship || !ship->object().activeInScene() || Player::state(world) != Player::Mode::UserControl) return;
    long frame = world.clock().frame;
    if (frame - scannedAt_ >= SCAN_FRAMES) beams_.FindLasers(world), scannedAt_ = frame;
    world_ = &world;
    camera_ = engine::Camera::Primary(world);
    frameSeconds_ = world.clock().frameSeconds;
    Notice(frame);
    engine::Vec3 p = ship->object().position();
    Course course{0, true};
    float distance = 0;
    Threat threat;
    const Kite::GameBehaviour* prey = Rammable(*ship);
    bool fleeing = FleeCollision(*ship, prey, threat);
    if (fleeing) course.heading = threat.heading;
    else if (prey) course.heading = HeadingTo(p, prey->object().position());
    else if (BackOff(*ship, course.heading)) course.thrust = true;
    else {
        bool target = Aim(p, course.heading, distance);
        // Chasing a pilot or a pickup past a boss would fly into it: they wait for the boss's end.
        float bossDistance = 0;
        const Kite::GameBehaviour* boss = SeenBoss(p, bossDistance);
        bool calm = (!target || distance > THREAT_REACH) && !boss;
        if (calm && Rescue(p, course.heading)) course.thrust = true;
        else if (target) course.thrust = distance > FIRING_RANGE;
        else course.thrust = p.Length() > FIRING_RANGE, course.heading = HeadingTo(p, {});
        // A ship coasting towards the height a boss sweeps at is stopped, as a player would.
        if (boss) course.brake = ship->speed.y * (boss->object().position().y - p.y) > 0;
    }
    course = beams_.Choose(world, *ship, course, brake_ != nullptr);
    float facing = ship->object().angle();
    PlayerControls::left(world) = course.Turn(facing) > 0;
    PlayerControls::right(world) = course.Turn(facing) < 0;
    PlayerControls::throttle(world) = course.Throttle(facing);
    if (brake_) brake_->Hold(course.brake);
    if (Crowded(p) || (fleeing && threat.lethal && threat.seconds < TOO_LATE)) Nuke(frame);
}

void Autopilot::Nuke(long frame) {
    const PlayerControls* controls = PlayerControls::instance(*world_);
    if (frame - nukedAt_ < NUKE_FRAMES || !controls || controls->NukeStock() < 1) return;
    PlayerControls::nuke(*world_) = true;
    nukedAt_ = frame;
    ++nukesUsed_;
}

void Autopilot::Notice(long frame) {
    threats_.Begin(frame);
    auto keep = [this](Kite::GameBehaviour& o) {
        if (OnScreen(o, camera_)) threats_.Keep(o);
    };
    const Kite::Members<Kite::GameBehaviour>& bullets = AlienBullet::alienBullets(*world_);
    for (size_t i = 0; i < bullets.size(); ++i) keep(*bullets[i]);
    ForEachEnemy(*world_, keep);
}

const Kite::GameBehaviour* Autopilot::Rammable(const Player& ship) const {
    const Kite::Members<Kite::GameBehaviour>& bosses = Boss::bosses(*world_);
    for (size_t i = 0; i < bosses.size(); ++i) {
        Kite::GameBehaviour& boss = *bosses[i];
        if (OnScreen(boss, camera_) &&
            boss.collisionData.structuralIntegrity + RAM_MARGIN < ship.collisionData.structuralIntegrity)
            return &boss;
    }
    return nullptr;
}

bool Autopilot::BackOff(Player& ship, float& heading) const {
    engine::Vec3 at = ship.object().position();
    const Kite::Members<Kite::GameBehaviour>& bosses = Boss::bosses(*world_);
    for (size_t i = 0; i < bosses.size(); ++i) {
        Kite::GameBehaviour& boss = *bosses[i];
        if (!OnScreen(boss, camera_) || threats_.SeenFor(boss) < REACTION_FRAMES) continue;
        engine::Vec3 from = boss.object().position();
        if ((at - from).Length() > Reach(boss) + Reach(ship) + BOSS_STANDOFF) continue;
        heading = HeadingTo(from, at);
        return true;
    }
    return false;
}

bool Autopilot::FleeCollision(Player& ship, const Kite::GameBehaviour* prey, Threat& threat) const {
    engine::Vec3 at = ship.object().position();
    float soonest = BOSS_LOOK_AHEAD, shipReach = Reach(ship);
    bool found = false;
    auto test = [&](Kite::GameBehaviour& o) {
        if (&o == prey || !o.object().activeInScene() || threats_.SeenFor(o) < REACTION_FRAMES) return;
        // Only a boss's motion is read from the screen: a homing missile read so would be run
        // from for ever, never turned on and shot.
        bool boss = dynamic_cast<const Boss*>(&o);
        engine::Vec3 own = SeenVelocity(o);
        engine::Vec3 d = o.object().position() - at, v = own - ship.speed;
        float closing = v.Dot(v);
        if (closing < 1e-4f) return;
        float t = -d.Dot(v) / closing;
        if (t <= 0 || t >= soonest || (t >= LOOK_AHEAD && !boss)) return;
        engine::Vec3 miss = d + v * t;
        if (miss.Length() > std::max(NEAR_MISS, Reach(o) + shipReach + EDGE_MISS)) return;
        soonest = t;
        found = true;
        // Sideways out of its path, on the side it would pass.
        engine::Vec3 side = miss.Length() > 1e-3f ? -miss : engine::Vec3{-v.y, v.x, 0};
        threat = {HeadingTo({}, side), t,
                  Nukable(o) && o.collisionData.structuralIntegrity >= ship.collisionData.structuralIntegrity};
    };
    const Kite::Members<Kite::GameBehaviour>& bullets = AlienBullet::alienBullets(*world_);
    for (size_t i = 0; i < bullets.size(); ++i) test(*bullets[i]);
    ForEachEnemy(*world_, test);
    return found;
}

engine::Vec3 Autopilot::SeenVelocity(const Kite::GameBehaviour& o) const {
    if (!dynamic_cast<const Boss*>(&o)) return Velocity(o);
    return threats_.Moved(o) * (frameSeconds_ > 0 ? 1 / frameSeconds_ : 0);
}

const Kite::GameBehaviour* Autopilot::SeenBoss(engine::Vec3 ship, float& distance) const {
    auto forEachBoss = [this](auto&& visit) {
        const Kite::Members<Kite::GameBehaviour>& bosses = Boss::bosses(*world_);
        for (size_t i = 0; i < bosses.size(); ++i) visit(*bosses[i]);
    };
    return NearestSeen(forEachBoss, ship, camera_, distance);
}

bool Autopilot::Aim(engine::Vec3 ship, float& heading, float& distance) const {
    float best = 0;
    auto forEachEnemy = [this](auto&& visit) { ForEachEnemy(*world_, visit); };
    const Kite::GameBehaviour* nearest = NearestSeen(forEachEnemy, ship, camera_, best);
    if (!nearest) return false;
    // A boss is what ends the level: it is shot at unless something else is close.
    float bossDistance = 0;
    const Kite::GameBehaviour* boss = SeenBoss(ship, bossDistance);
    bool focus = boss && best > BOSS_FOCUS;
    if (focus) nearest = boss, best = bossDistance;
    // Lead the target by the bullet's flight time; a boss's motion is read from the screen.
    engine::Vec3 at = nearest->object().position() + SeenVelocity(*nearest) * (best / Player::BULLET_SPEED);
    heading = HeadingTo(ship, at);
    // A boss is not closed on: it sinks to the ship's height by itself.
    distance = focus ? std::min(best, FIRING_RANGE) : best;
    return true;
}

bool Autopilot::Rescue(engine::Vec3 ship, float& heading) const {
    auto forEachPilot = [this](auto&& visit) {
        for (auto* list : {&StrandedPilot::strandedPilots(*world_), &Pickup::pickups(*world_)})
            for (size_t i = 0; i < list->size(); ++i) visit(*(*list)[i]);
    };
    float best = 0;
    const Kite::GameBehaviour* nearest = NearestSeen(forEachPilot, ship, camera_, best);
    if (!nearest) return false;
    heading = HeadingTo(ship, nearest->object().position());
    return true;
}

bool Autopilot::Crowded(engine::Vec3 ship) const {
    int near = 0;
    for (auto* list : {&Asteroid::asteroids(*world_), &Alien::aliens(*world_)})
        for (size_t i = 0; i < list->size(); ++i) {
            const engine::SceneObject& o = (*list)[i]->object();
            near += o.activeInScene() && (o.position() - ship).Length() < CROWD_REACH;
        }
    return near >= CROWD;
}

}  // namespace app
