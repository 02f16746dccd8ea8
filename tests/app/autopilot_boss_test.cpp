// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autopilot.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "engine/audio/audio_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/support/temp_assets.h"

namespace {

// The arena with a boss that holds its fire and is too strong to fall or be rammed, and a still
// rock nearer the ship than the boss, though not close to it.
constexpr const char* kScene = R"({"objects": [
  {"template": "Level Kit"},
  {"template": "Boss 1", "position": [0, 3.5],
   "set": {"Boss": {"fire": false, "delay": 0, "collisionData": {"structuralIntegrity": 5000}}}},
  {"template": "Asteroid - 1", "position": [-3, -1.5], "set": {"Asteroid": {"minSpeed": 0, "maxSpeed": 0}}}
]})";

engine::WorldSettings Settings(const testing_support::TempAssets& scratch) {
    engine::WorldSettings s;
    s.assetRoots = {scratch.root(), STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
    return s;
}

// The boss is what ends a level: the autopilot shoots it first, not the nearer rock.
TEST(AutopilotBossTest, ABossInViewIsShotBeforeANearerRock) {
    testing_support::TempAssets scratch;
    scratch.Scene("Boss Fight", kScene);
    engine::World world(Settings(scratch));
    world.clock().fixedFrameSeconds = 1.0 / 60;
    world.LoadSceneNow("Boss Fight");
    engine::RenderSystem render{world};
    engine::InterfaceSystem interface{world, render};
    engine::AudioSystem audio{world, engine::AudioDevice::Mode::Headless};
    const Kite::Members<Kite::GameBehaviour>& rocks = Asteroid::asteroids(world);
    ASSERT_EQ(Boss::bosses(world).size(), 1u);
    ASSERT_EQ(rocks.size(), 1u);
    Kite::GameBehaviour* boss = Boss::bosses(world)[0];
    Kite::GameBehaviour* rock = rocks[0];
    app::Autopilot pilot;
    for (int frame = 0; frame < 600 && boss->collisionData.structuralIntegrity == 5000; ++frame) {
        pilot.Steer(world);
        world.Step(1.0 / 60);
    }
    EXPECT_LT(boss->collisionData.structuralIntegrity, 5000) << "the boss was never hit";
    EXPECT_NE(std::find(rocks.begin(), rocks.end(), rock), rocks.end())
        << "the rock was shot first";
}

}  // namespace
