// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "effects/camera_shake.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace {

// Runs a camera shake with frames of a fixed length and checks that the camera stays within the
// shake's radius and then returns exactly to its resting place. The shake sits on an object of its
// own and moves the separate camera object.
TEST(CameraShakeTest, ShakesForItsDurationThenRestsExactly) {
    engine::World world;
    auto& camera = world.CreateObject("Camera");
    camera.Add<engine::Camera>();
    camera.SetRelativePosition({1, 2, -10});
    auto& shake = world.CreateObject("Shake").Add<Kite::CameraShake>();
    ASSERT_EQ(Kite::CameraShake::instance(world), &shake);
    shake.shakeDuration = 0.5f;
    const double dt = 0.125;  // exact in binary, so the count is exact too
    int moved = 0;
    for (int frame = 0; frame < 6; ++frame) {
        world.Step(dt);
        engine::Vec3 offset = camera.relativePosition() - engine::Vec3{1, 2, -10};
        if (offset.Length() > 0) ++moved;
        EXPECT_LE(offset.Length(), 0.7f + 1e-5f);
    }
    // 0.5 / 0.125 = 4 frames move the camera, and the last two of the six find it at rest.
    EXPECT_EQ(moved, 4) << "0.5 s of shake at 1/8 s a frame";
    EXPECT_EQ(camera.relativePosition(), (engine::Vec3{1, 2, -10}));
    EXPECT_EQ(shake.shakeDuration, 0);

    // A new value replaces the remaining time.
    shake.shakeDuration = 2;
    world.Step(dt);
    // Of the 2 seconds 1.875 are left here. With 0.25 put in their place two frames use it up and
    // the third rests; added on top, it would still be shaking.
    shake.shakeDuration = 0.25f;
    world.Step(dt);
    world.Step(dt);
    world.Step(dt);
    EXPECT_EQ(camera.relativePosition(), (engine::Vec3{1, 2, -10}));
}

}  // namespace
