#include "app/autopilot.h"

#include <cmath>

#include "app/brake_key.h"
#include "core/camera_helpers.h"
#include "core/game_sprite.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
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
// Something whose path passes this close within this many seconds is dodged.
constexpr float NEAR_MISS = 1.1f, LOOK_AHEAD = 1.0f;
// Crowded: this many enemies within this reach; then a nuke, at most one in this many frames.
constexpr int CROWD = 6;
constexpr float CROWD_REACH = 3.5f;
constexpr long NUKE_FRAMES = 300;
// Nearer targets are shot from where the ship is; farther ones it closes on.
constexpr float FIRING_RANGE = 5;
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

template <class Visit>
void ForEachEnemy(Visit&& visit) {
    for (auto* list : {&Asteroid::asteroids, &Alien::aliens, &Boss::bosses, &BossProjectile::bossProjectiles})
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
    PlayerControls::throttle = PlayerControls::left = PlayerControls::right = false;
    if (brake_) brake_->Hold(false);
    Player* ship = Player::instance;
    if (!ship || !ship->object().activeInScene() || Player::state != Player::Mode::UserControl) return;
    long frame = world.clock().frame;
    if (frame - scannedAt_ >= SCAN_FRAMES) beams_.FindLasers(world), scannedAt_ = frame;
    camera_ = engine::Camera::Primary(world);
    engine::Vec3 p = ship->object().position();
    Course course{0, true};
    float distance = 0;
    if (!FleeCollision(p, ship->speed, course.heading)) {
        bool target = Aim(p, course.heading, distance);
        if ((!target || distance > THREAT_REACH) && Rescue(p, course.heading)) course.thrust = true;
        else if (target) course.thrust = distance > FIRING_RANGE;
        else course.thrust = p.Length() > FIRING_RANGE, course.heading = HeadingTo(p, {});
    }
    course = beams_.Choose(world, *ship, course, brake_ != nullptr);
    float facing = ship->object().angle();
    PlayerControls::left = course.Turn(facing) > 0;
    PlayerControls::right = course.Turn(facing) < 0;
    PlayerControls::throttle = course.Throttle(facing);
    if (brake_) brake_->Hold(course.brake);
    if (Crowded(p) && frame - nukedAt_ >= NUKE_FRAMES && PlayerControls::instance &&
        PlayerControls::instance->NukeStock() > 0) {
        PlayerControls::nuke = true;
        nukedAt_ = frame;
        ++nukesUsed_;
    }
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
        heading = HeadingTo({}, side);
    };
    for (size_t i = 0; i < AlienBullet::alienBullets.size(); ++i) test(*AlienBullet::alienBullets[i]);
    ForEachEnemy(test);
    return found;
}

bool Autopilot::Aim(engine::Vec3 ship, float& heading, float& distance) const {
    float best = 0;
    const Kite::GameBehaviour* nearest = NearestSeen([](auto&& visit) { ForEachEnemy(visit); }, ship, camera_, best);
    if (!nearest) return false;
    // Lead the target by the bullet's flight time.
    engine::Vec3 at = nearest->object().position() + Velocity(*nearest) * (best / Player::BULLET_SPEED);
    heading = HeadingTo(ship, at);
    distance = best;
    return true;
}

bool Autopilot::Rescue(engine::Vec3 ship, float& heading) const {
    auto forEachPilot = [](auto&& visit) {
        for (size_t i = 0; i < StrandedPilot::strandedPilots.size(); ++i) visit(*StrandedPilot::strandedPilots[i]);
    };
    float best = 0;
    const Kite::GameBehaviour* nearest = NearestSeen(forEachPilot, ship, camera_, best);
    if (!nearest) return false;
    heading = HeadingTo(ship, nearest->object().position());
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
