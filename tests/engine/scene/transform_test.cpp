// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/math/quat.h"
#include "engine/scene/world.h"

namespace {

// A tolerance is needed because chained turns and scales leave small rounding errors that an exact
// comparison would reject.
void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementGoesThroughTheParent) {
    engine::World world;
    auto& parent = world.CreateObject("Parent");
    auto& child = world.CreateObject("Child", &parent);
    parent.SetPosition({10, 0, 0});
    parent.SetRelativeAngles({0, 0, 90});
    parent.SetRelativeScale({2, 2, 1});
    child.SetRelativePosition({1, 0, 0});
    // The parent's scale acts first, then its turn, then its position: (1, 0) grows to (2, 0),
    // turns to (0, 2) and lands at (10, 2).
    ExpectNear(child.position(), {10, 2, 0});
    EXPECT_NEAR(child.angle(), 90, 1e-3f);

    child.SetPosition({10, -4, 0});
    // The same path backwards: (10, -4) less the parent's position is (0, -4), turned back by 90
    // it is (-4, 0), and halved by the scale (-2, 0).
    ExpectNear(child.relativePosition(), {-2, 0, 0});
    child.SetRotation(engine::Quat::AboutZ(30));
    // The world turn of 30 less the parent's 90 is -60, which is reported as 300.
    EXPECT_NEAR(child.relativeAngles().z, 300, 1e-3f);

    // Reparenting keeps the world placement by default.
    child.MoveUnder(nullptr);
    ExpectNear(child.position(), {10, -4, 0});
    EXPECT_NEAR(child.angle(), 30, 1e-3f);
    ExpectNear(child.relativeScale(), {2, 2, 1});
}

// World values are kept between reads: every change above an object must reach it.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    engine::World world;
    auto& top = world.CreateObject("Top");
    auto& middle = world.CreateObject("Middle", &top);
    auto& leaf = world.CreateObject("Leaf", &middle);
    leaf.SetRelativePosition({1, 0, 0});
    // This read makes the leaf work out its world values before anything above it changes; without
    // it the later reads could not show a stale value.
    ExpectNear(leaf.position(), {1, 0, 0});
    const auto version = leaf.transformVersion();

    top.SetRelativePosition({0, 5, 0});
    ExpectNear(leaf.position(), {1, 5, 0});
    EXPECT_NE(leaf.transformVersion(), version);
    middle.SetRelativeAngles({0, 0, 90});
    ExpectNear(leaf.position(), {0, 6, 0});
    top.SetRelativeScale({3, 3, 1});
    // The middle object's turn makes the leaf's offset (0, 1); the top's scale triples it before
    // adding (0, 5).
    ExpectNear(leaf.position(), {0, 8, 0});
    ExpectNear(leaf.worldScale(), {3, 3, 1});
    top.SetRotation(engine::Quat::AboutZ(90));
    ExpectNear(leaf.position(), {-3, 5, 0});
    EXPECT_NEAR(leaf.angle(), 180, 1e-3f);

    // Read once more without a change: the same values.
    ExpectNear(leaf.position(), {-3, 5, 0});
    // A new parent, kept placement or not, and leaving it again.
    auto& other = world.CreateObject("Other");
    other.SetPosition({100, 0, 0});
    // With false the relative values stay and the world placement jumps: the middle keeps its turn
    // of 90, so the leaf sits at (0, 1) from the new parent.
    middle.MoveUnder(&other, false);
    ExpectNear(leaf.position(), {100, 1, 0});
    middle.MoveUnder(nullptr, false);
    ExpectNear(leaf.position(), {0, 1, 0});
    // The former parent must no longer reach the leaf.
    other.SetPosition({-100, 0, 0});
    ExpectNear(leaf.position(), {0, 1, 0});
}

TEST(TransformTest, AnglesRoundTripAndInterpolationStaysNormalised) {
    for (float z : {0.0f, 45.0f, 179.0f, 181.0f, 359.0f}) {
        EXPECT_NEAR(engine::Quat::AboutZ(z).AngleZ(), z, 1e-3f) << z;
    }
    EXPECT_NEAR(engine::Quat::AboutZ(-90).AngleZ(), 270, 1e-3f);
    // A plain mix of the numbers 350 and 10 would give 180, the long way round.
    auto half = engine::Quat::Lerp(engine::Quat::AboutZ(350), engine::Quat::AboutZ(10), 0.5f);
    EXPECT_NEAR(half.AngleZ(), 0, 1e-3f) << "takes the shorter way round";
    EXPECT_NEAR(half.Dot(half), 1, 1e-5f);
}

TEST(TransformTest, LookupByNameIndexAndActivity) {
    engine::World world;
    auto& root = world.CreateObject("Canvas");
    auto& panel = world.CreateObject("Panel", &root);
    world.CreateObject("Button", &panel);
    EXPECT_EQ(root.Find("Panel/Button"), panel.child(0));
    EXPECT_EQ(root.child(1), nullptr);
    EXPECT_EQ(world.FindActive("Button"), panel.child(0));
    EXPECT_EQ(world.FindActive("/Canvas/Panel/Button"), panel.child(0));
    panel.SetActivated(false);
    EXPECT_EQ(world.FindActive("Button"), nullptr) << "inactive through its parent";
    EXPECT_EQ(world.FindPath("/Canvas/Panel/Button"), panel.child(0));
    EXPECT_FALSE(panel.child(0)->activeInScene());
    EXPECT_TRUE(panel.child(0)->activated());
}

}  // namespace
