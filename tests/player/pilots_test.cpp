// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_behaviour.h"
#include "core/game_sprite.h"
#include "engine/render/sprite_renderer.h"
#include "player/player.h"
#include "player/player_pilot.h"
#include "player/stranded_pilot.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

constexpr float kTolerance = 1e-3f;
// The farthest a stranded pilot drifts in one frame.
constexpr float kDrift = 2.0f / 60;

engine::Vec3 Unit(engine::Vec3 v) { return v * (1 / v.Length()); }

class PilotsTest : public ::testing::Test {
protected:
    // A stand-in for the ship: something to aim at, published where the pilots look.
    Kite::GameSprite& Ship(engine::Vec3 at) {
        auto& ship = arena.Make<Kite::GameSprite>("Ship", at);
        Kite::GameSprite::ship.Publish(arena.world, &ship);
        return ship;
    }
    CombatWorld arena;
};

// In a 10 x 10 view a half-unit pilot just past an edge comes back just outside the opposite
// one, on both axes at a corner, and sets off for the ship from there at 1 or 2 units a second,
// spinning 1 or 2 degrees a frame either way.
TEST_F(PilotsTest, AStrandedPilotReentersOppositeAndHeadsForTheShipAnew) {
    struct Case {
        engine::Vec3 start, reentry;
    };
    const Case cases[] = {{{5.3f, 0, 0}, {-5.25f, 0, 0}}, {{-5.3f, 5.3f, 0}, {5.25f, -5.25f, 0}},
                          {{0, -5.3f, 0}, {0, 5.25f, 0}}};
    Kite::GameSprite& ship = Ship({1, 2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y);
        StrandedPilot& pilot = arena.Make<StrandedPilot>("Pilot", c.start, 50);
        arena.Steps(1);
        engine::Vec3 back = pilot.object().position();
        // The axis that wraps lands exactly; the other has drifted for one frame at most.
        EXPECT_NEAR(back.x, c.reentry.x, c.reentry.x != 0 ? kTolerance : kDrift);
        EXPECT_NEAR(back.y, c.reentry.y, c.reentry.y != 0 ? kTolerance : kDrift);
        float turned = pilot.object().angle();
        arena.Steps(1);
        engine::Vec3 step = pilot.object().position() - back;
        engine::Vec3 heading = Unit(ship.object().position() - back);
        EXPECT_NEAR(Unit(step).x, heading.x, kTolerance);
        EXPECT_NEAR(Unit(step).y, heading.y, kTolerance);
        float speed = step.Length() * 60;
        EXPECT_TRUE(std::abs(speed - 1) < kTolerance || std::abs(speed - 2) < kTolerance) << speed;
        float spin = std::remainder(pilot.object().angle() - turned, 360.0f);
        EXPECT_TRUE(std::abs(std::abs(spin) - 1) < kTolerance || std::abs(std::abs(spin) - 2) < kTolerance) << spin;
        arena.world.Destroy(&pilot.object());
        arena.Steps(1);
    }
}

// Each re-aim draws the spin's sense afresh, either way as often.
TEST_F(PilotsTest, AStrandedPilotSpinsEitherWayWithEvenOdds) {
    Ship({1, 2, 0});
    constexpr int kPilots = 200;
    int clockwise = 0;
    for (int i = 0; i < kPilots; ++i) {
        StrandedPilot& pilot = arena.Make<StrandedPilot>("Pilot", {5.3f, 0, 0}, 50);
        arena.Steps(1);
        float turned = pilot.object().angle();
        arena.Steps(1);
        clockwise += std::remainder(pilot.object().angle() - turned, 360.0f) < 0;
        arena.world.Destroy(&pilot.object());
    }
    EXPECT_GT(clockwise, kPilots * 4 / 10);
    EXPECT_LT(clockwise, kPilots * 6 / 10);
}

// Hidden and still through its delay, and still while the game is paused; without a ship it
// drifts along +x.
TEST_F(PilotsTest, AStrandedPilotWaitsOutItsDelayAndEveryPause) {
    StrandedPilot& pilot = arena.Make<StrandedPilot>("Pilot", {0, 0, 0}, 50);
    pilot.delay = 0.5f;
    pilot.GetRenderer()->SetEnabled(false);
    arena.Steps(30);
    EXPECT_EQ(pilot.object().position().x, 0);
    EXPECT_FALSE(pilot.GetRenderer()->enabled());
    arena.Steps(2);
    EXPECT_TRUE(pilot.GetRenderer()->enabled());
    engine::Vec3 moved = pilot.object().position();
    EXPECT_GT(moved.x, 0);
    EXPECT_NEAR(moved.y, 0, kTolerance);
    Kite::GameBehaviour::paused(arena.world) = true;
    arena.Steps(10);
    EXPECT_EQ(pilot.object().position().x, moved.x);
    Kite::GameBehaviour::paused(arena.world) = false;
    // A pilot is killed only by being picked up, and then simply goes.
    pilot.OnKilled(nullptr);
    arena.Steps(1);
    EXPECT_TRUE(StrandedPilot::strandedPilots(arena.world).empty());
}

TEST_F(PilotsTest, TheShippedPilotsBeaconSwellsAndFadesOnceItDrifts) {
    engine::SceneObject* pilot = arena.world.Copy(*arena.world.Template("Stranded Pilot"), {0, 0, 0}, {});
    ASSERT_NE(pilot, nullptr);
    pilot->Get<StrandedPilot>()->delay = 0.5f;
    auto* marker = pilot->Find("Marker")->Get<engine::SpriteRenderer>();
    arena.Steps(30);
    EXPECT_FALSE(marker->enabled()) << "hidden with the pilot while it waits";
    arena.Steps(2);
    ASSERT_TRUE(marker->enabled());
    struct Sample {
        int frames;
        float scale, alpha;
    };
    // One swell lasts 1.2 s (72 frames): from 0.6 to 1.2 of its size while it fades out.
    float previous = marker->object().relativeScale().x;
    for (Sample s : {Sample{36, 0.91f, 0.73f}, Sample{30, 1.16f, 0.12f}, Sample{12, 0.66f, 0.99f}}) {
        arena.Steps(s.frames);
        EXPECT_NEAR(marker->object().relativeScale().x, s.scale, 0.03f);
        EXPECT_NEAR(marker->color.a, s.alpha, 0.05f);
        previous = marker->object().relativeScale().x;
    }
    Kite::GameBehaviour::paused(arena.world) = true;
    arena.Steps(20);
    EXPECT_EQ(marker->object().relativeScale().x, previous) << "a pause holds it";
    Kite::GameBehaviour::paused(arena.world) = false;
}

// Thrown out at 6 units a second along +x; then it turns and drifts to the pick-up point
// below the centre, and stays round it.
TEST_F(PilotsTest, TheEjectedPilotShootsRightThenSettlesRoundThePickUpPoint) {
    PlayerPilot& pilot = arena.Make<PlayerPilot>("Pilot", {-3, 2, 0}, 50);
    EXPECT_EQ(PlayerPilot::instance(arena.world), &pilot);
    arena.Steps(1);
    engine::Vec3 first = pilot.object().position() - engine::Vec3{-3, 2, 0};
    EXPECT_NEAR(first.x * 60, 6.025f, 0.01f);
    EXPECT_NEAR(first.y, 0, kTolerance);
    float nearest = 100, farthest = 0;
    for (int frame = 0; frame < 900; ++frame) {
        arena.Steps(1);
        float off = (pilot.object().position() - engine::Vec3{0, -3, 0}).Length();
        if (frame < 600) continue;
        nearest = std::min(nearest, off);
        farthest = std::max(farthest, off);
    }
    EXPECT_LT(nearest, 0.5f);
    EXPECT_LT(farthest, 1.5f);
    arena.world.Destroy(&pilot.object());
    arena.Steps(1);
    EXPECT_EQ(PlayerPilot::instance(arena.world), nullptr);
}

// Only a ship lost in the ending's drift throws its pilot out, where the ship was.
TEST_F(PilotsTest, TheShipEjectsItsPilotOnlyWhenLostOutsideUserControl) {
    for (Player::Mode state : {Player::Mode::UserControl, Player::Mode::Drift}) {
        engine::SceneObject* ship = arena.world.Copy(*arena.world.Template("Player Ship"), {1, -1, 0}, {});
        ASSERT_NE(ship, nullptr);
        arena.Steps(1);
        Player::state(arena.world) = state;
        ship->Get<Player>()->OnKilled(nullptr);
        PlayerPilot* pilot = PlayerPilot::instance(arena.world);
        EXPECT_EQ(pilot != nullptr, state != Player::Mode::UserControl) << static_cast<int>(state);
        if (pilot) {
            EXPECT_NEAR(pilot->object().position().x, ship->position().x, kTolerance);
            arena.world.Destroy(&pilot->object());
        }
        arena.world.Destroy(ship);
        arena.Steps(1);
    }
}

}  // namespace
