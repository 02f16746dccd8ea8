#include "engine/platform/random.h"

namespace engine {

int Random::WholeBetween(int a, int b) {
    if (a >= b) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
}

float Random::Fraction() {
    // 2^24 + 1 evenly spaced values, so that 1 itself can come out.
    constexpr uint32_t kSteps = 1u << 24;
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, kSteps)(engine_)) / kSteps;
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
