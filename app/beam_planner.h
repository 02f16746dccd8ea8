// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "app/course.h"
#include "engine/math/vec3.h"
#include "engine/scene/ref.h"

namespace engine {
class World;
}
class AttackerLaser;
class Player;

namespace app {

// Keeps the autopilot's ship clear of attacker lasers the way a careful player does: it looks
// a few seconds ahead, where each beam will have swept by then, flies trial courses by the
// ship's own flight rules (turn, thrust, drag, the wrap at the screen's edges) and keeps the
// wanted course only while it stays clear and leaves the ship time before the beam comes
// round again. Otherwise it takes the trial course that does best, typically one that ducks
// behind the beam, through the wrap if need be, and trails it.
class BeamPlanner {
public:
    // Lasers come with the waves: call it now and then.
    void FindLasers(engine::World& world);
    // The course to fly this frame: `wanted`, or the escape that beats it; braking ones too
    // when the ship can brake.
    Course Choose(engine::World& world, Player& ship, Course wanted, bool canBrake);

private:
    struct Beam {
        engine::Vec3 root;
        float angle, length, wakesIn;
    };
    struct Ship {
        engine::Vec3 position, speed;
        float facing;
    };
    // Seconds the course keeps the ship clear over the look-ahead, plus the least time the beams
    // leave it after a knock along the way and at the end, capped; less than the look-ahead
    // when a beam crosses it on the way.
    float Score(Ship ship, Course course, float frameSeconds) const;
    bool Hit(engine::Vec3 at, float seconds) const;
    // Seconds until the first beam next sweeps over a point, from a time on.
    float Respite(engine::Vec3 at, float seconds) const;
    // The least respite of the points a knock this far any way (wrapped) carries the ship to.
    float KnockedRespite(engine::Vec3 at, float knock, float seconds) const;

    std::vector<engine::Ref<AttackerLaser>> lasers_;
    std::vector<Beam> beams_;
    // The ship being flown, whose wrap the trial courses take.
    const Player* ship_ = nullptr;
};

}  // namespace app
