// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec3.h"

namespace engine {

// An axis-aligned box: centre and full size.
struct Bounds {
    Vec3 center;
    Vec3 size;

    constexpr Vec3 min() const { return center - size * 0.5f; }
    constexpr Vec3 max() const { return center + size * 0.5f; }
    constexpr Vec3 extents() const { return size * 0.5f; }

    // Overlap in x and y; touching edges count, as a view volume does.
    constexpr bool Intersects2D(const Bounds& o) const {
        Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y;
    }
    static constexpr Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

}  // namespace engine
