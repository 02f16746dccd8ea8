// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "player/player_controls.h"
#include "tests/support/temp_assets.h"

namespace {

// The stock changes in the frame and reaches the file when play stops: here, as the level's
// controls go with their scene (the game's end, a closed window, the next level).
TEST(NukeStoreTest, TheStockReachesTheFileWhenTheControlsGo) {
    testing_support::TempAssets folder;
    const auto file = folder.root() / "prefs.json";
    engine::Preferences store(file);
    engine::WorldSettings settings = folder.Settings();
    settings.preferences = &store;
    engine::World world(settings);
    engine::SceneObject& controls = world.CreateObject("Player Controls");
    controls.Add<PlayerControls>().StoreNukeStock(2);
    world.Step(1.0 / 60);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not written in play";
    world.Destroy(&controls);
    world.Step(1.0 / 60);
    EXPECT_EQ(engine::Preferences(file).Integer("nukes5", -1), 2);
}

}  // namespace
