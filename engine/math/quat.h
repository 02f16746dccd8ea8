// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>

#include "engine/math/vec3.h"
#include "engine/math/angle.h"

namespace engine {

// Rotation as a unit quaternion. The game turns things about the view axis (z); the other
// axes are kept so flips and tilts compose correctly.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;


    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quat AxisAngle(Vec3 axis, float degrees) {
        Vec3 n = axis.Normalized();
        float h = degrees * kRadiansPerDegree * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat AboutZ(float degrees) { return AxisAngle({0, 0, 1}, degrees); }
    // Applied about z, then x, then y.
    static Quat FromAngles(Vec3 degrees) {
        return AxisAngle({0, 1, 0}, degrees.y) * AxisAngle({1, 0, 0}, degrees.x) * AxisAngle({0, 0, 1}, degrees.z);
    }

    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr float Dot(Quat q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    constexpr bool operator==(const Quat&) const = default;

    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }

    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }

    // Angles in degrees, each in [0, 360), inverse of FromAngles().
    Vec3 Angles() const {
        float sx = 2 * (w * x - y * z);
        sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
        float ax = std::asin(sx);
        float ay = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        float az = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
        return {Wrap(ax * kDegreesPerRadian), Wrap(ay * kDegreesPerRadian), Wrap(az * kDegreesPerRadian)};
    }
    float AngleZ() const { return Angles().z; }

    // Normalised linear interpolation along the shorter arc.
    static Quat Lerp(Quat a, Quat b, float t) {
        if (a.Dot(b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }

    static float Wrap(float degrees) {
        float d = std::fmod(degrees, 360.0f);
        if (d < 0) d += 360.0f;
        return d >= 360.0f ? 0.0f : d;
    }
};

}  // namespace engine
