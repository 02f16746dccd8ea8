// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/random.h"

namespace engine {

uint64_t Random::Below(uint64_t n) {
    // Lemire's multiply-and-shift (ACM TOMACS 29(1), 2019): the high half of draw × n. A low
    // half among the few values that would favour some results is drawn again.
    using Wide = unsigned __int128;
    Wide product = static_cast<Wide>(engine_()) * n;
    if (static_cast<uint64_t>(product) < n) {
        const uint64_t threshold = (0 - n) % n;
        while (static_cast<uint64_t>(product) < threshold) product = static_cast<Wide>(engine_()) * n;
    }
    return static_cast<uint64_t>(product >> 64);
}

int Random::WholeBetween(int a, int b) {
    if (a >= b) return a;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(static_cast<uint64_t>(int64_t{b} - a))));
}

float Random::Fraction() {
    // 2^24 + 1 evenly spaced values, so that 1 itself can come out.
    constexpr uint32_t kSteps = 1u << 24;
    return static_cast<float>(Below(kSteps + 1)) / kSteps;
}

float Random::RealBetween(float a, float b) {
    float v = a + (b - a) * Fraction();
    // Rounding must never step outside the range.
    float low = a < b ? a : b, high = a < b ? b : a;
    return v < low ? low : (v > high ? high : v);
}

Vec3 Random::PointInUnitSphere() {
    while (true) {
        Vec3 p{RealBetween(-1, 1), RealBetween(-1, 1), RealBetween(-1, 1)};
        if (p.Dot(p) <= 1) return p;
    }
}

}  // namespace engine
