// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace engine {

// Angles are authored and stored in degrees; the maths library wants radians.
inline constexpr float kRadiansPerDegree = 0.017453292519943295f;
inline constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace engine
