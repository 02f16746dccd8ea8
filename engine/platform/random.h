// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <random>

#include "engine/math/vec3.h"

namespace engine {

// The world's one seedable generator.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}

    // A whole number in [a, b); a when a >= b.
    int WholeBetween(int a, int b);
    // A real number in [a, b], both ends included.
    float RealBetween(float a, float b);
    // In [0, 1], both ends included.
    float Fraction();
    // A point inside the unit sphere (uniform in its volume).
    Vec3 PointInUnitSphere();

private:
    // In [0, n), n > 0. The standard's distributions map the generator's numbers in each
    // library's own way; this mapping is the game's (the same as the desktop's library), so a
    // seed plays alike on the desktop and in a browser.
    uint64_t Below(uint64_t n);

    std::mt19937_64 engine_;
};

}  // namespace engine
