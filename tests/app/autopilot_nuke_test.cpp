// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "enemies/asteroid.h"
#include "engine/platform/scripted_input.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "tests/support/level_run.h"

namespace {

// A worn ship in the shipped first level, a big rock coming straight at it too fast to dodge
// once the autopilot has seen it: with a nuke in stock the autopilot fires it and lives;
// without one the rock is the end of it.
TEST(AutopilotNukeTest, ANukeSavesTheShipFromAHitItCanNoLongerDodge) {
    for (int stock : {1, 0}) {
        SCOPED_TRACE(stock ? "a nuke in stock" : "no nuke");
        testing_support::LevelRun run(1);
        engine::World& world = run.world();
        world.SetInputSource(engine::ScriptedInput::FromText("", "nobody"));
        for (int i = 0; i < 100; ++i) run.Step();  // past the intro's coast
        ASSERT_TRUE(Player::instance(world) && PlayerControls::instance(world));
        PlayerControls::instance(world)->ShowNukeStock(stock);
        Player& ship = *Player::instance(world);
        ship.collisionData.structuralIntegrity = 5;
        const engine::SceneObject* big = world.Template("Asteroid - 1");
        ASSERT_TRUE(big);
        engine::SceneObject* rock = world.Copy(*big, ship.object().position() + engine::Vec3{4, 0, 0}, {});
        ASSERT_TRUE(rock);
        auto* asteroid = rock->Get<Asteroid>();
        ASSERT_GE(asteroid->collisionData.structuralIntegrity, 5) << "the rock would destroy the ship";
        asteroid->speed = {-8, 0, 0};  // set before its first frame, so it is not aimed anew
        engine::Ref<engine::SceneObject> coming = rock;
        app::Autopilot pilot;
        for (int frame = 0; frame < 90 && ship.object().activeInScene(); ++frame) {
            pilot.Steer(world);
            run.Step();
        }
        EXPECT_EQ(pilot.nukesUsed(), stock);
        EXPECT_EQ(ship.object().activeInScene(), stock == 1);
        if (stock) { EXPECT_FALSE(coming) << "nuked"; }
    }
}

}  // namespace
