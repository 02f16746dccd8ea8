// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/course.h"

#include <cmath>

#include "engine/math/angle.h"

namespace app {
namespace {
// Steers by the signed difference between two headings, so that both the turn buttons and the
// throttle take the shorter way round.
constexpr float AIMED = 4;
constexpr float FULL_TURN = 360, RIGHT_ANGLE = 90;
}  // namespace

// The remainder is taken to the nearest multiple: from 350 to 10, -340 becomes 20, a short left
// turn.
float TurnBetween(float from, float to) { return std::remainder(to - from, FULL_TURN); }

float HeadingTo(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * engine::kDegreesPerRadian;
}

int Course::Turn(float facing) const {
    float turn = TurnBetween(facing, heading);
    return turn > AIMED ? 1 : turn < -AIMED ? -1 : 0;
}

bool Course::Throttle(float facing) const { return thrust && std::abs(TurnBetween(facing, heading)) < RIGHT_ANGLE; }

}  // namespace app
