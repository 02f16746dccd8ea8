// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "engine/audio/audio_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "player/stranded_pilot.h"
#include "tests/support/temp_assets.h"

namespace {

// The arena with a pilot adrift and nothing to fight. The pilot stands still (speeds from 0 up
// to 1, excluded), so only the ship's flying brings them together; the level cannot end first.
constexpr const char* kScene = R"({"objects": [
  {"template": "Level Kit"},
  {"template": "Stranded Pilot", "position": [PX, 0], "set": {"StrandedPilot": {"minSpeed": 0, "maxSpeed": 1}}}
]})";

struct RescueRun {
    explicit RescueRun(const testing_support::TempAssets& scratch) : world(Settings(scratch)) {
        world.clock().fixedFrameSeconds = kFrameSeconds;
        world.LoadSceneNow("Rescue");
    }
    static engine::WorldSettings Settings(const testing_support::TempAssets& scratch) {
        engine::WorldSettings s;
        s.assetRoots = {scratch.root(), STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        return s;
    }
    static constexpr double kFrameSeconds = 1.0 / 60;

    engine::World world;
    engine::RenderSystem render{world};
    engine::InterfaceSystem interface{world, render};
    engine::AudioSystem audio{world, engine::AudioDevice::Mode::Headless};
};

// A still pilot four units either side of the centre, where the ship with nothing to shoot
// would otherwise wait, is flown into and picked up within ten seconds.
TEST(AutopilotRescueTest, TheAutopilotFliesIntoAStillPilotItSees) {
    for (const char* x : {"4", "-4"}) {
        SCOPED_TRACE(std::string("pilot at x = ") + x);
        testing_support::TempAssets scratch;
        std::string scene = kScene;
        scene.replace(scene.find("PX"), 2, x);
        scratch.Scene("Rescue", scene);
        RescueRun run(scratch);
        ASSERT_EQ(StrandedPilot::strandedPilots(run.world).size(), 1u);
        app::Autopilot pilot;
        for (int frame = 0; frame < 600 && !StrandedPilot::strandedPilots(run.world).empty(); ++frame) {
            pilot.Steer(run.world);
            run.world.Step(RescueRun::kFrameSeconds);
        }
        EXPECT_TRUE(StrandedPilot::strandedPilots(run.world).empty());
    }
}

}  // namespace
