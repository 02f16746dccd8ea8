// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_blender.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

// Steps a world frame by frame to check a component that loads a list of scenes in turn. The
// fixture authors small scenes whose objects show by their names which scenes are present, and
// Start puts a blender with the given settings into a scene of its own and loads it at once. The
// tests then compare the loaded scenes after a known number of frames. The object named by KEEPER
// shows whether the chain is still waiting for a load.
constexpr double kFrame = 1.0 / 60;

// Scenes A, B and C, each with one object of its own; A also holds "Keep", B "Only In B".
class SceneBlenderTest : public ::testing::Test {
protected:
    SceneBlenderTest() {
        assets.Scene("A", R"({"objects": [{"name": "In A"}, {"name": "Keep"}]})");
        assets.Scene("B", R"({"objects": [{"name": "In B"}, {"name": "Only In B"}]})");
        assets.Scene("C", R"({"objects": [{"name": "In C"}]})");
        assets.Scene("Other", R"({"objects": [{"name": "In Other"}]})");
    }
    // Takes the component's remaining JSON members without the enclosing braces, since they are
    // spliced in after its type.
    void Start(const std::string& blender) {
        assets.Scene("Start", R"({"objects": [{"name": "Blender", "components": [{"type": "SceneBlender", )" +
                                  blender + "}]}]}");
        world.LoadSceneNow("Start");
    }
    // False both for an object that is gone and for one that is inactive.
    bool Has(const char* name) const { return world.FindActive(name) != nullptr; }

    testing_support::TempAssets assets;
    engine::World world{assets.Settings()};
};

TEST_F(SceneBlenderTest, ReplacingLoadsRunInTurnAndKeepTheNamedObjects) {
    // "Only In B" is not there at the first load and "Nobody" never is; neither name holds up the
    // chain.
    Start(R"("scenes": ["A", "B", "C"], "dontDestroyOnLoad": ["Keep", "Only In B", "Nobody"])");
    // Entry frame - 1 is what is loaded after that frame: still Start after the first, A after the
    // second, B after the third.
    const std::vector<std::vector<std::string>> loaded = {{"Start"}, {"A"}, {"B"}, {"C"}};
    for (int frame = 1; frame <= 3; ++frame) {
        world.Step(kFrame);
        EXPECT_EQ(world.loadedScenes(), loaded[static_cast<size_t>(frame) - 1]) << "frame " << frame;
        EXPECT_TRUE(Has(Kite::SceneBlender::KEEPER)) << "the chain waits for its next load";
    }
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), loaded[3]);
    EXPECT_FALSE(Has("Blender")) << "the blender's own scene went with the first load";
    EXPECT_FALSE(Has("In A"));
    EXPECT_FALSE(Has("In B"));
    EXPECT_TRUE(Has("Keep"));
    EXPECT_TRUE(Has("Only In B")) << "kept from the second load on";
    EXPECT_TRUE(Has("In C"));
    world.Step(kFrame);
    EXPECT_FALSE(Has(Kite::SceneBlender::KEEPER)) << "the chain ends with its last scene";
}

TEST_F(SceneBlenderTest, AnyLoadCountsAsTheNextStepAndAddingKeepsEverything) {
    Start(R"("loadSceneMode": 1, "scenes": ["A", "B", "C"])");
    world.Step(kFrame);
    // A foreign load moves the chain on as well, so B and C are both in after three frames; the
    // chain alone needs four, as in the test above.
    world.LoadScene("Other", engine::LoadMode::Add);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"Start", "A", "Other", "B", "C"}));
    EXPECT_TRUE(Has("Blender"));
    EXPECT_TRUE(Has("In A"));
}

TEST_F(SceneBlenderTest, NothingToLoadOrASceneThatDoesNotExistEndsTheChain) {
    Start(R"("scenes": [])");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), std::vector<std::string>{"Start"});
    EXPECT_FALSE(Has(Kite::SceneBlender::KEEPER));

    testing_support::LogCapture log;
    Start(R"("loadSceneMode": 1, "scenes": ["A", "Missing", "C"])");
    // Four frames would be enough for three scenes, so the absence of C shows that the chain
    // stopped at the scene it could not find.
    for (int i = 0; i < 4; ++i) world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"Start", "A"}));
    EXPECT_TRUE(log.Contains("no scene named \"Missing\""));
    EXPECT_FALSE(Has(Kite::SceneBlender::KEEPER));
}

}  // namespace
