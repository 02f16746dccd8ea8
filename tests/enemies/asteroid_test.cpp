// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/pickup.h"
#include "engine/math/angle.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

// The shipped rock family in a 10 × 10 arena.
class AsteroidTest : public ::testing::Test {
protected:
    // The speed is set straight after the copy, before the test steps the world. The copy belongs
    // to the arena's world, so the reference is good only until the rock is destroyed there; a
    // test that outlives its rock holds an engine::Ref instead.
    Asteroid& Rock(const std::string& templateName, engine::Vec3 at, engine::Vec3 speed) {
        engine::SceneObject* copy = arena.world.Copy(*arena.world.Template(templateName));
        copy->SetPosition(at);
        auto* rock = copy->Get<Asteroid>();
        rock->speed = speed;
        return *rock;
    }
    // The name must match exactly, with the "(Clone)" that a copy's name carries. Inactive rocks
    // are left out, and the order is that of the world's asteroid list.
    std::vector<Asteroid*> Live(const std::string& name) {
        std::vector<Asteroid*> found;
        for (auto* member : Asteroid::asteroids(arena.world))
            if (member->object().name() == name && member->object().activeInScene())
                found.push_back(static_cast<Asteroid*>(member));
        return found;
    }
    CombatWorld arena;
};

TEST_F(AsteroidTest, DebrisFanOutInEqualSharesAndCarryTheSurpriseOn) {
    Asteroid& big = Rock("Asteroid - 1", {1, 1, 0}, {0.6f, 0.6f, 0});
    big.object().SetRelativeScale({1.5f, 1.5f, 1});
    // Four pieces make each share of the fan 360 / 4 = 90 degrees, which the heading bounds below
    // build on.
    big.debris.assign(4, arena.world.Template("Asteroid - 3"));
    engine::SceneObject* laser = arena.world.Template("Pickup - Laser");
    big.surprise = laser;
    arena.Steps(1);
    // The break is called directly, with no killer. Its pieces can be counted at once, while the
    // rock itself is looked for only after a further step.
    big.OnKilled(nullptr);
    std::vector<Asteroid*> pieces = Live("Asteroid - 3(Clone)");
    ASSERT_EQ(pieces.size(), 4u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        float heading = std::atan2(pieces[i]->speed.y, pieces[i]->speed.x) * engine::kDegreesPerRadian;
        // atan2 gives -180 to 180, so negative headings are shifted up to compare with the fan.
        // Piece 2, for instance, must lie from 180 to just under 224 degrees, and -150 becomes
        // 210.
        if (heading < 0) heading += 360;
        EXPECT_NEAR(pieces[i]->speed.Length(), 1.25f, 1e-4f);
        EXPECT_GE(heading, 90.0f * i - 1e-3f) << i;
        EXPECT_LT(heading, 90.0f * i + 44) << i << ": a share of the fan, turned by 0 to 43 degrees";
        EXPECT_EQ(pieces[i]->object().relativeScale().x, 1.5f);
        EXPECT_EQ(pieces[i]->surprise.get(), laser) << "a big rock cannot carry it: passed on";
    }
    arena.Steps(1);
    EXPECT_TRUE(Live("Asteroid - 1(Clone)").empty());
}

TEST_F(AsteroidTest, OnlyACarrierTakesTheSurpriseAndSetsItFreeOnce) {
    engine::SceneObject* drone = arena.world.Template("Alien - Drone");
    Asteroid& carrier = Rock("Asteroid - 3 - 1", {2, 0, 0}, {0.6f, 0.6f, 0});
    Asteroid& plain = Rock("Asteroid - 3", {-2, 0, 0}, {0.6f, 0.6f, 0});
    // Both rocks get the same surprise, so the different outcome below comes from the kind of
    // rock. The step that follows lets them start and act on it.
    carrier.surprise = plain.surprise = drone;
    arena.Steps(1);
    ASSERT_EQ(carrier.object().childCount(), 2u) << "the glow and the alien riding inside";
    engine::SceneObject* rider = carrier.object().child(1);
    EXPECT_TRUE(rider->activeInScene()) << "an alien rides visible";
    EXPECT_EQ(carrier.object().child(0)->Get<engine::SpriteRenderer>()->color.b, 1) << "the glow turns blue";
    EXPECT_EQ(carrier.surprise.get(), nullptr);
    EXPECT_EQ(plain.object().childCount(), 1u);
    EXPECT_EQ(plain.surprise.get(), drone) << "kept for its debris";
    arena.Steps(10);
    EXPECT_NEAR(engine::Vec3::Distance(rider->position(), carrier.object().position()), 0, 1e-4f)
        << "dormant: it only rides along";
    // A kill and a collision reach the same rock before the world steps. The first must let the
    // rider go, and the second must find nothing left to release, or the alien count below would
    // not be one.
    carrier.OnKilled(nullptr);
    carrier.OnCollision(nullptr, "Asteroids");
    EXPECT_EQ(rider->parent(), nullptr) << "set free";
    EXPECT_EQ(rider->Get<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 1}));
    arena.Steps(1);
    EXPECT_EQ(Alien::aliens(arena.world).size(), 1u) << "a second hit in the frame breaks nothing more";
}

TEST_F(AsteroidTest, WhileAPickupExistsNoOtherIsHiddenAndTheNukeNever) {
    engine::SceneObject* laser = arena.world.Template("Pickup - Laser");
    Asteroid& first = Rock("Asteroid - 3 - 1", {2, 0, 0}, {0.6f, 0.6f, 0});
    Asteroid& second = Rock("Asteroid - 3 - 1", {-2, 0, 0}, {0.6f, 0.6f, 0});
    first.surprise = second.surprise = laser;
    arena.Steps(1);
    ASSERT_EQ(Pickup::pickups(arena.world).size(), 1u) << "the first to start takes it; the second finds a pickup in play";
    EXPECT_FALSE(Pickup::pickups(arena.world)[0]->object().activeInScene()) << "a carried pickup waits inactive";
    EXPECT_EQ(second.surprise.get(), laser);
    Asteroid& nuke = Rock("Asteroid - 3 - 1", {0, 2, 0}, {0.6f, 0.6f, 0});
    // By the end of the step below the laser pickup is gone and the nuke rock has hidden nothing.
    // The second rock still names the laser, yet does not hide it late either.
    Pickup::pickups(arena.world)[0]->object().SetActivated(true);
    arena.world.Destroy(&Pickup::pickups(arena.world)[0]->object());
    nuke.surprise = arena.world.Template("Pickup - Nuke");
    arena.Steps(1);
    EXPECT_TRUE(Pickup::pickups(arena.world).empty()) << "the nuke pickup is never hidden";
}

TEST_F(AsteroidTest, TwoArmedRocksBreakEachOtherInOneFrameAfterTheirVisibleDelay) {
    // The references turn false once their rocks are destroyed, which is how the test sees the
    // break without touching a dead object. The rocks start 0.3 apart and close in on each other
    // at 1.2 units a second.
    engine::Ref<Asteroid> a = &Rock("Asteroid - 3", {-0.15f, 0, 0}, {0.6f, 0, 0});
    engine::Ref<Asteroid> b = &Rock("Asteroid - 3", {0.15f, 0, 0}, {-0.6f, 0, 0});
    // Held far out of view by its start delay.
    Asteroid& hidden = Rock("Asteroid - 3", {30, 0, 0}, {0.6f, 0, 0});
    hidden.delay = 10;
    a->collisionDelay = b->collisionDelay = 0.1f;
    // Six frames are the 0.1 s of delay exactly, so the rocks are still whole here. The three
    // frames after that are enough for both to break.
    arena.Steps(6);
    EXPECT_TRUE(a && b) << "unarmed for their first 0.1 s in view";
    EXPECT_FLOAT_EQ(hidden.collisionDelay, 1) << "no delay is used up out of view";
    arena.Steps(3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // The one rock left is the hidden one, so a single piece of debris from the pair would raise
    // the count to two.
    EXPECT_EQ(Live("Asteroid - 3(Clone)").size(), 1u) << "small rocks leave no debris";
}

TEST_F(AsteroidTest, ASlowComponentDoublesUpToTheFloorAndZeroStaysZero) {
    Asteroid& rock = Rock("Asteroid - 3", {0, 0, 0}, {0.05f, 0, 0});
    rock.OnFirstFrame();
    // From 0.05 the speed doubles once a frame, 0.1, 0.2, 0.4, 0.8, and then holds, so the floor
    // lies above 0.4 and no higher than 0.8. The methods are called without stepping the world, so
    // each pass is exactly one doubling. Doubling zero gives zero, which keeps a rock with no
    // speed on one axis moving along the other.
    for (float x : {0.1f, 0.2f, 0.4f, 0.8f, 0.8f}) {
        rock.OnFrame();
        EXPECT_FLOAT_EQ(rock.speed.x, x);
        EXPECT_EQ(rock.speed.y, 0);
    }
}

}  // namespace
