// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec3.h"

namespace app {

// Where the autopilot wants the ship to go, and how it works the turn buttons and the
// throttle to get there; the beam planner flies its trial courses by the same rule.
struct Course {
    float heading = 0;  // degrees
    bool thrust = false;
    // The Down key: the ship keeps Player::BRAKE of its speed each frame.
    bool brake = false;

    // Turn: +1 left, -1 right, 0 hold; within a few degrees of the heading the ship holds its turn.
    int Turn(float facing) const;
    // It thrusts only when the nose is within a right angle of the heading.
    bool Throttle(float facing) const;
};

// The signed turn in degrees, -180 to 180, from one heading to another.
float TurnBetween(float from, float to);
// The heading in degrees from one point to another.
float HeadingTo(engine::Vec3 from, engine::Vec3 to);

}  // namespace app
