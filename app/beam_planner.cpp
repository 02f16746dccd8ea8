// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/beam_planner.h"

#include <algorithm>
#include <cmath>

#include "core/game_behaviour.h"
#include "enemies/attacker_laser.h"
#include "engine/math/angle.h"
#include "engine/scene/world.h"
#include "player/player.h"

namespace app {
namespace {
// How far ahead the trial courses are flown, and how often along them the beams are tested.
constexpr float LOOK_AHEAD = 2.5f;
constexpr int TEST_EVERY = 2;
// The wanted course stands while it leaves this many seconds before a beam comes round.
constexpr float RESPITE = 1.5f;
// A longer respite than this counts no more: past it, the nearer to the wanted course the better.
constexpr float ENOUGH = 6;
// Clearance kept from a beam beyond the ship's own reach.
constexpr float CLEARANCE = 0.45f;
// Rocks bounce the ship, and the wrap can carry a bounce right to a beam's root: along a trial
// course, every so often from the first such time on, and at its end, a knock this far any
// way must still leave the ship its respite. (Measured: a larger one at the end turns down
// too many good courses, a smaller one along the way lets the ship sit at an edge.)
constexpr float KNOCK_ALONG = 1.5f, KNOCK_AT_END = 1;
constexpr float KNOCK_EVERY = 0.25f;
// Trial headings all round, this many.
constexpr int HEADINGS = 16;
constexpr float FULL_TURN = 360;
}  // namespace

void BeamPlanner::FindLasers(engine::World& world) {
    lasers_.clear();
    world.ForEachObject([this](engine::SceneObject& o) {
        if (auto* laser = o.Get<AttackerLaser>()) lasers_.emplace_back(laser);
    });
}

Course BeamPlanner::Choose(engine::World& world, Player& ship, Course wanted, bool canBrake) {
    beams_.clear();
    for (const auto& ref : lasers_) {
        const AttackerLaser* laser = ref.get();
        const engine::SpriteRenderer* beam = laser ? laser->spriteRenderer.get() : nullptr;
        if (!beam || !laser->object().activeInScene() || laser->BeamLength() <= 0) continue;
        beams_.push_back({beam->object().position(), beam->object().angle(), laser->BeamLength(),
                          beam->enabled() ? 0 : std::max(laser->timer, 0.0f)});
    }
    if (beams_.empty()) return wanted;
    ship_ = &ship;
    float frameSeconds = static_cast<float>(world.clock().frameSeconds);
    Ship now{ship.object().position(), ship.speed, ship.object().angle()};
    float best = Score(now, wanted, frameSeconds);
    if (best >= LOOK_AHEAD + RESPITE) return wanted;
    Course chosen = wanted;
    auto consider = [&](Course trial) {
        float score = Score(now, trial, frameSeconds);
        if (score > best) best = score, chosen = trial;
    };
    // Braking, with the thrust or without, kills a knock before it carries the ship far.
    consider({now.facing, false});
    if (canBrake) consider({now.facing, false, true});
    for (int i = 0; i < HEADINGS; ++i) consider({i * FULL_TURN / HEADINGS, true});
    if (canBrake)
        for (int i = 0; i < HEADINGS; ++i) consider({i * FULL_TURN / HEADINGS, true, true});
    return chosen;
}

float BeamPlanner::Score(Ship ship, Course course, float frameSeconds) const {
    const int frames = static_cast<int>(LOOK_AHEAD / frameSeconds);
    const int knockFrames = static_cast<int>(std::lround(KNOCK_EVERY / frameSeconds));
    float respite = ENOUGH;
    for (int frame = 1; frame <= frames; ++frame) {
        // The ship's own order: turn, brake, thrust, move, wrap, drag.
        ship.facing += course.Turn(ship.facing) * Player::ROTATION_SPEED * frameSeconds;
        float radians = ship.facing * engine::kRadiansPerDegree;
        if (course.brake) ship.speed *= Player::BRAKE;
        if (course.Throttle(ship.facing)) ship.speed += engine::Vec3{std::cos(radians), std::sin(radians), 0} * Player::SPEED;
        ship.position = ship_->Wrapped(ship.position + ship.speed * frameSeconds);
        ship.speed *= Player::DRAG;
        float seconds = frame * frameSeconds;
        if ((frame % TEST_EVERY == 0 || frame == frames) && Hit(ship.position, seconds)) return seconds;
        if (frame % knockFrames == 0 && frame < frames)
            respite = std::min(respite, KnockedRespite(ship.position, KNOCK_ALONG, seconds));
    }
    respite = std::min({respite, Respite(ship.position, LOOK_AHEAD), KnockedRespite(ship.position, KNOCK_AT_END, LOOK_AHEAD)});
    return LOOK_AHEAD + respite;
}

float BeamPlanner::KnockedRespite(engine::Vec3 at, float knock, float seconds) const {
    float respite = ENOUGH;
    for (engine::Vec3 way : {engine::Vec3{knock, 0, 0}, {-knock, 0, 0}, {0, knock, 0}, {0, -knock, 0}})
        respite = std::min(respite, Respite(ship_->Wrapped(at + way), seconds));
    return respite;
}

bool BeamPlanner::Hit(engine::Vec3 at, float seconds) const {
    for (const Beam& beam : beams_) {
        if (seconds < beam.wakesIn) continue;
        float phi = (beam.angle + AttackerLaser::SWEEP * (seconds - beam.wakesIn)) * engine::kRadiansPerDegree;
        engine::Vec3 end = beam.root + engine::Vec3{std::cos(phi), std::sin(phi), 0} * beam.length;
        if (Kite::GameBehaviour::CircleLine(at.x, at.y, AttackerLaser::SHIP_RADIUS + CLEARANCE, beam.root.x, beam.root.y,
                                            end.x, end.y))
            return true;
    }
    return false;
}

float BeamPlanner::Respite(engine::Vec3 at, float seconds) const {
    float respite = ENOUGH;
    for (const Beam& beam : beams_) {
        float reach = (at - beam.root).Length(), clearance = AttackerLaser::SHIP_RADIUS + CLEARANCE;
        if (reach > beam.length + clearance) continue;
        // Near the root the beam is wide in degrees: the ship has to be clear of all of it.
        float wide = reach > clearance ? std::asin(clearance / reach) * engine::kDegreesPerRadian : FULL_TURN;
        float swept = beam.angle + AttackerLaser::SWEEP * std::max(seconds - beam.wakesIn, 0.0f);
        float ahead = std::max(std::fmod(swept - HeadingTo(beam.root, at) + 2 * FULL_TURN, FULL_TURN) - wide, 0.0f);
        float wait = std::max(beam.wakesIn - seconds, 0.0f);
        respite = std::min(respite, wait + ahead / -AttackerLaser::SWEEP);
    }
    return respite;
}

}  // namespace app
