// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/instantiator.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using Kite::Instantiator;

// Loads a scene that asks for copies of templates and checks which copies outlive the next load.
// The fixture authors two once-only templates of the same name and an ordinary one, and the tests
// find the copies by name among the world's roots. The list of copies and the once-only names
// belong to the world, so a second load sees what the first left behind. To start over, the names
// are reset, the copies destroyed and the list cleared before the scene is loaded again.
class InstantiatorTest : public ::testing::Test {
protected:
    InstantiatorTest() {
        assets.Template("Music", R"({"name": "Music"})");
        // Another template whose root bears the same name: the name decides, so it is skipped.
        assets.Template("Music Again", R"({"name": "Music", "children": [{"name": "Extra"}]})");
        assets.Template("Bolt", R"({"name": "Bolt"})");
        assets.Scene("Level", R"({"objects": [{"name": "Setup", "components": [{"type": "Instantiator",
            "instantiateOnce": [{"template": "Music"}, {"template": "Music Again"}],
            "instantiate": [{"template": "Bolt"}]}]}]})");
    }
    // Looks at roots alone, so a copy moved under a parent would not be found. The world keeps
    // ownership of what is returned.
    static std::vector<engine::SceneObject*> Named(const engine::World& world, const std::string& name) {
        std::vector<engine::SceneObject*> found;
        for (auto& root : world.roots())
            if (root->name() == name) found.push_back(root.get());
        return found;
    }

    testing_support::TempAssets assets;
};

TEST_F(InstantiatorTest, OnceOnlyCopiesSurviveLoadsUntilReset) {
    engine::World world(assets.Settings());
    world.LoadSceneNow("Level");
    auto music = Named(world, "Music(Clone)");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]->childCount(), 0u) << "the first template of a name is the one copied";
    EXPECT_TRUE(music[0]->survivesLoads());
    ASSERT_EQ(Named(world, "Bolt(Clone)").size(), 1u);
    EXPECT_FALSE(Named(world, "Bolt(Clone)")[0]->survivesLoads());
    // One Music for the two templates of that name, plus one Bolt.
    EXPECT_EQ(Instantiator::Instantiated(world).size(), 2u);

    world.LoadSceneNow("Level");
    EXPECT_EQ(Named(world, "Music(Clone)"), music) << "kept, and not copied again";
    EXPECT_EQ(Named(world, "Bolt(Clone)").size(), 1u) << "ordinary copies go with their scene and come anew";
    // The list grows over loads: Music, the first Bolt, now gone, and the second Bolt.
    ASSERT_EQ(Instantiator::Instantiated(world).size(), 3u);
    EXPECT_FALSE(Instantiator::Instantiated(world)[1]) << "the first scene's copy is gone";

    // Leaving the levels: forget the names, then take the copies away.
    Instantiator::Reset(world);
    EXPECT_EQ(Instantiator::Instantiated(world).size(), 3u) << "Reset forgets only the names";
    for (auto& copy : Instantiator::Instantiated(world)) world.Destroy(copy.get());
    Instantiator::Instantiated(world).clear();
    // Runs a frame so that the requested destruction has happened before the names are looked up.
    world.Step(1.0 / 60);
    EXPECT_TRUE(Named(world, "Music(Clone)").empty());

    world.LoadSceneNow("Level");
    EXPECT_EQ(Named(world, "Music(Clone)").size(), 1u);
}

TEST_F(InstantiatorTest, ANewWorldStartsANewRun) {
    {
        engine::World first(assets.Settings());
        first.LoadSceneNow("Level");
    }
    engine::World second(assets.Settings());
    EXPECT_TRUE(Instantiator::Instantiated(second).empty());
    second.LoadSceneNow("Level");
    EXPECT_EQ(Named(second, "Music(Clone)").size(), 1u);
}

}  // namespace
