// SPDX-License-Identifier: GPL-3.0-or-later
// A page's scene made ready over frames: what it copies and names is made first, one step a
// frame at the least, and a level then waits for the track it plays and for no other.
#include <gtest/gtest.h>

#include "app/scene_preparation.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

class ScenePreparationTest : public ::testing::Test {
protected:
    ScenePreparationTest() {
        assets.Write("sprites/hull.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6"/></svg>)");
        assets.Write("later.txt", "music/first.ogg\nmusic/second.ogg\n");
        assets.Template("Ship", R"({"name": "Ship", "components": [{"type": "SpriteRenderer", "sprite": "hull"}]})");
        assets.Template("Kit", R"({"name": "Kit", "children": [{"template": "Ship"}, {"name": "Music", "components": [
            {"type": "AudioSource"}, {"type": "MusicPlayer", "audioClip": ["first", "second"]}]}]})");
        assets.Scene("Home", R"({"objects": [{"name": "Title"}]})");
        assets.Scene("Level", R"({"objects": [{"template": "Kit"}]})");
    }
    // True once ready, within a few dozen frames.
    static bool ReadyWithin(app::ScenePreparation& preparation, engine::World& world, int frames) {
        for (int i = 0; i < frames; ++i)
            if (preparation.Ready(world, "Level")) return true;
        return false;
    }
    static int Sprites(engine::World& world) {
        int sprites = 0;
        world.assets().ForEachLoaded<engine::Sprite>([&sprites](engine::Sprite&) { ++sprites; });
        return sprites;
    }
    static const engine::AudioClip* Track(engine::World& world, const char* name) {
        return world.assets().Get<engine::AudioClip>(name);
    }
    void Arrive(engine::World& world, const char* name) const {
        world.assets().Arrived(assets.root() / "music" / (std::string(name) + ".ogg"));
    }

    testing_support::TempAssets assets;
    testing_support::LogCapture log;  // the tracks arrive as no file: their clips say so
};

TEST_F(ScenePreparationTest, ALevelIsMadeOverFramesThenWaitsForItsOwnTrackOnly) {
    const struct {
        int levelIndex;
        const char *plays, *other;
    } cases[] = {{0, "first", "second"}, {1, "second", "first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plays);
        engine::World world(assets.Settings());
        app::ScenePreparation preparation(0);
        world.LoadSceneNow("Home");
        world.preferences().SetInteger("levelIndex", c.levelIndex);
        EXPECT_FALSE(preparation.Ready(world, "Level")) << "the plan is a frame of its own";
        EXPECT_EQ(Sprites(world), 0);

        EXPECT_FALSE(ReadyWithin(preparation, world, 40)) << "its track is on its way";
        EXPECT_EQ(Sprites(world), 1) << "the sprite its template's template names is made";
        ASSERT_TRUE(Track(world, c.plays) && Track(world, c.other));
        EXPECT_TRUE(Track(world, c.plays)->arriving());
        Arrive(world, c.other);
        EXPECT_FALSE(preparation.Ready(world, "Level")) << "another track is not the one it plays";
        Arrive(world, c.plays);
        EXPECT_TRUE(preparation.Ready(world, "Level"));
    }
}

// The first scene shows before anything that comes later is fetched: it waits for no track.
TEST_F(ScenePreparationTest, TheFirstSceneWaitsForNoTrack) {
    engine::World world(assets.Settings());
    app::ScenePreparation preparation(0);
    EXPECT_TRUE(ReadyWithin(preparation, world, 40));
    EXPECT_TRUE(Track(world, "first")->arriving());
}

}  // namespace
