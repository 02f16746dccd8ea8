#include "app/autopilot.h"

#include <cmath>

#include "core/camera_helpers.h"
#include "core/game_sprite.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/attacker_laser.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "engine/math/angle.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "player/player.h"
#include "player/player_controls.h"

namespace app {
namespace {
// Lasers come with the waves: look for new ones twice a second.
constexpr long SCAN_FRAMES = 30;
// A beam this many degrees short of the ship is outrun; past the ship it is behind it.
constexpr float BEAM_WARNING = 100;
// Fleeing a beam, the ship runs ahead of it and a little outwards, to wrap out of its reach.
constexpr float BEAM_FLIGHT = 70;
// Just behind a beam the ship backs away from it; it looks this many seconds ahead.
// Nearer its root than this the ship gets away from the emplacement itself.
constexpr float BEAM_ROOT = 4;
constexpr float BEAM_BEHIND = 30, BEAM_LOOK_AHEAD = 0.5f;
// Something whose path passes this close within this many seconds is dodged.
constexpr float NEAR_MISS = 1.1f, LOOK_AHEAD = 1.0f;
// Crowded: this many enemies within this reach; then a nuke, at most one in this many frames.
constexpr int CROWD = 6;
constexpr float CROWD_REACH = 3.5f;
constexpr long NUKE_FRAMES = 300;
// Nearer targets are shot from where the ship is; farther ones it closes on.
constexpr float FIRING_RANGE = 5;
// Within this many degrees of the wanted heading the ship holds its turn.
constexpr float AIMED = 4;
constexpr float FULL_TURN = 360;

float Heading(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * engine::kDegreesPerRadian;
}

// The signed turn in degrees, -180 to 180, from one heading to another.
float Turn(float from, float to) { return std::remainder(to - from, FULL_TURN); }

bool OnScreen(const engine::SceneObject& o, engine::Vec3 half) {
    engine::Vec3 p = o.position();
    return o.activeInScene() && std::abs(p.x) < half.x && std::abs(p.y) < half.y;
}

engine::Vec3 Velocity(const Kite::GameBehaviour& o) {
    auto* sprite = dynamic_cast<const Kite::GameSprite*>(&o);
    return sprite ? sprite->speed : engine::Vec3{};
}

engine::Vec3 HalfView(engine::World& world) {
    engine::Camera* camera = engine::Camera::Primary(world);
    if (!camera) return {};
    return Kite::CameraHelpers::OrthographicBounds(camera).size / 2;
}

template <class Visit>
void ForEachEnemy(Visit&& visit) {
    for (auto* list : {&Asteroid::asteroids, &Alien::aliens, &Boss::bosses, &BossProjectile::bossProjectiles})
        for (size_t i = 0; i < list->size(); ++i) visit(*(*list)[i]);
}
}  // namespace

void Autopilot::Steer(engine::World& world) {
    PlayerControls::throttle = PlayerControls::left = PlayerControls::right = false;
    Player* ship = Player::instance;
    if (!ship || !ship->object().activeInScene() || Player::state != 0) return;
    long frame = world.clock().frame;
    if (frame - scannedAt_ >= SCAN_FRAMES) FindLasers(world);
    half_ = HalfView(world);
    engine::Vec3 p = ship->object().position();
    float heading = 0, distance = 0;
    bool thrust = true, fleeing = FleeBeam(p, ship->speed, heading);
    if (!fleeing && !FleeCollision(p, ship->speed, heading)) {
        if (Aim(p, heading, distance)) thrust = distance > FIRING_RANGE;
        else thrust = p.Length() > FIRING_RANGE, heading = Heading(p, {});
    }
    float turn = Turn(ship->object().angle(), heading);
    PlayerControls::left = turn > AIMED;
    PlayerControls::right = turn < -AIMED;
    PlayerControls::throttle = thrust && (fleeing || std::abs(turn) < 90);
    if (Crowded(p) && frame - nukedAt_ >= NUKE_FRAMES && PlayerControls::instance &&
        PlayerControls::instance->NukeStock() > 0) {
        PlayerControls::nuke = true;
        nukedAt_ = frame;
        ++nukesUsed_;
    }
}

void Autopilot::FindLasers(engine::World& world) {
    scannedAt_ = world.clock().frame;
    lasers_.clear();
    world.ForEachObject([this](engine::SceneObject& o) {
        if (auto* laser = o.Get<AttackerLaser>()) lasers_.emplace_back(laser);
    });
}

bool Autopilot::FleeBeam(engine::Vec3 ship, engine::Vec3 shipSpeed, float& heading) const {
    // Where the ship will be shortly, across the wrap too: the far edge may be in the beam.
    engine::Vec3 soon = ship + shipSpeed * BEAM_LOOK_AHEAD;
    if (std::abs(soon.x) > half_.x) soon.x -= std::copysign(2 * half_.x, soon.x);
    if (std::abs(soon.y) > half_.y) soon.y -= std::copysign(2 * half_.y, soon.y);
    for (const auto& laser : lasers_) {
        const engine::SpriteRenderer* beam = laser ? laser->spriteRenderer.get() : nullptr;
        if (!beam || !beam->enabled() || !beam->sprite) continue;
        const engine::SceneObject& part = beam->object();
        engine::Vec3 origin = part.position();
        float reach = beam->sprite->worldSize().x * part.worldScale().x + NEAR_MISS;
        // Degrees the clockwise beam still has to turn to reach a point; -1 out of its reach.
        auto ahead = [&](engine::Vec3 at) {
            if ((at - origin).Length() > reach) return -1.0f;
            return std::fmod(part.angle() - Heading(origin, at) + 2 * FULL_TURN, FULL_TURN);
        };
        float now = ahead(ship), later = ahead(soon), bearing = Heading(origin, ship);
        if (now < 0 && later < 0) continue;
        // Near its root the beam leaves no time: keep away, and do not wrap there. Just passed by it: keep clear of its back. About to be swept: run ahead of it. Heading
        // into its path: turn back.
        if ((ship - origin).Length() < BEAM_ROOT) heading = bearing;
        else if ((soon - origin).Length() < BEAM_ROOT) heading = Heading(shipSpeed, {});
        else if (now > FULL_TURN - BEAM_BEHIND) heading = bearing + 90;
        else if (now >= 0 && now < BEAM_WARNING) heading = EscapeByWrap(ship, origin, ahead, bearing - BEAM_FLIGHT);
        else if (later >= 0 && later < BEAM_WARNING) heading = Heading(shipSpeed, {});
        else continue;
        return true;
    }
    return false;
}

template <class Ahead>
float Autopilot::EscapeByWrap(engine::Vec3 ship, engine::Vec3 root, Ahead&& ahead, float otherwise) const {
    // Out through the nearest edge whose other side the beam has already swept.
    struct Edge {
        float heading, distance;
        engine::Vec3 landing;
    };
    const Edge edges[] = {{0, half_.x - ship.x, {-half_.x, ship.y, 0}},
                          {180, half_.x + ship.x, {half_.x, ship.y, 0}},
                          {90, half_.y - ship.y, {ship.x, -half_.y, 0}},
                          {-90, half_.y + ship.y, {ship.x, half_.y, 0}}};
    float best = -1, heading = otherwise;
    for (const Edge& edge : edges) {
        float a = ahead(edge.landing);
        bool swept = (edge.landing - root).Length() > BEAM_ROOT && (a < 0 || (a > BEAM_WARNING && a < FULL_TURN - BEAM_BEHIND));
        if (swept && (best < 0 || edge.distance < best)) best = edge.distance, heading = edge.heading;
    }
    return heading;
}

bool Autopilot::FleeCollision(engine::Vec3 ship, engine::Vec3 shipSpeed, float& heading) const {
    float soonest = LOOK_AHEAD;
    bool found = false;
    auto test = [&](const Kite::GameBehaviour& o) {
        if (!o.object().activeInScene()) return;
        engine::Vec3 d = o.object().position() - ship, v = Velocity(o) - shipSpeed;
        float closing = v.Dot(v);
        if (closing < 1e-4f) return;
        float t = -d.Dot(v) / closing;
        if (t <= 0 || t >= soonest) return;
        engine::Vec3 miss = d + v * t;
        if (miss.Length() > NEAR_MISS) return;
        soonest = t;
        found = true;
        // Sideways out of its path, on the side it would pass.
        engine::Vec3 side = miss.Length() > 1e-3f ? -miss : engine::Vec3{-v.y, v.x, 0};
        heading = Heading({}, side);
    };
    for (size_t i = 0; i < AlienBullet::alienBullets.size(); ++i) test(*AlienBullet::alienBullets[i]);
    ForEachEnemy(test);
    return found;
}

bool Autopilot::Aim(engine::Vec3 ship, float& heading, float& distance) const {
    const Kite::GameBehaviour* nearest = nullptr;
    float best = 0;
    ForEachEnemy([&](const Kite::GameBehaviour& o) {
        if (!OnScreen(o.object(), half_)) return;
        float d = (o.object().position() - ship).Length();
        if (!nearest || d < best) nearest = &o, best = d;
    });
    if (!nearest) return false;
    // Lead the target by the bullet's flight time.
    engine::Vec3 at = nearest->object().position() + Velocity(*nearest) * (best / Player::BULLET_SPEED);
    heading = Heading(ship, at);
    distance = best;
    return true;
}

bool Autopilot::Crowded(engine::Vec3 ship) const {
    int near = 0;
    for (auto* list : {&Asteroid::asteroids, &Alien::aliens})
        for (size_t i = 0; i < list->size(); ++i) {
            const engine::SceneObject& o = (*list)[i]->object();
            near += o.activeInScene() && (o.position() - ship).Length() < CROWD_REACH;
        }
    return near >= CROWD;
}

}  // namespace app
