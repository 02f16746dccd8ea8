// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/advanced_object_pooler.h"
#include "effects/emitter_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "player/player.h"
#include "player/player_controls.h"

namespace {

// What the code finds by name in the shipped data.
class ShippedContentTest : public ::testing::Test {
protected:
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        return s;
    }
    engine::World world{Settings()};
};

TEST_F(ShippedContentTest, TheShipCarriesItsNamedChildren) {
    // The template itself is examined. No scene is loaded and no frame is run, so what is missing
    // here is missing in the data.
    engine::SceneObject* ship = world.Template("Player Ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(ship->Get<Player>(), nullptr);
    EXPECT_NE(ship->Get<engine::SpriteRenderer>(), nullptr);
    for (const char* name : {"Shield", "Glow Main Gun", "Glow Phaser", "Glow Left Cannon", "Glow Right Cannon"}) {
        engine::SceneObject* child = ship->Find(name);
        // Ends the test at the first missing child, since the next line would go through a null
        // pointer. The name in the message tells which one it was.
        ASSERT_NE(child, nullptr) << name;
        EXPECT_NE(child->Get<engine::SpriteRenderer>(), nullptr) << name;
    }
    EXPECT_TRUE(ship->Get<Player>()->engine.pooledObject) << "the exhaust pool has its puff";
}

TEST_F(ShippedContentTest, TheOverlaysAreFourFullScreenImages) {
    engine::SceneObject* overlays = world.Template("Overlays");
    ASSERT_NE(overlays, nullptr);
    for (const char* name : {"Flash", "GameFader", "PauseFader", "ScreenFader"}) {
        engine::SceneObject* child = overlays->Find(name);
        ASSERT_NE(child, nullptr) << name;
        // Activation is checked on each child by itself, so one overlay saved as inactive is
        // reported by name.
        EXPECT_TRUE(child->activated()) << name << " must be active at start";
        EXPECT_NE(child->Get<engine::Image>(), nullptr) << name;
    }
}

TEST_F(ShippedContentTest, EveryLevelHasWhatItsCodeLooksFor) {
    // The template, its component and its list are asserted in this order because each step uses
    // the one before.
    engine::SceneObject* list = world.Template("Level Manager");
    ASSERT_NE(list, nullptr);
    auto* manager = list->Get<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // With an empty list the loop would run no checks at all and the test would pass without
    // having looked at a level.
    ASSERT_FALSE(manager->levels.empty());
    EXPECT_LE(manager->Count(), 40);
    for (const std::string& level : manager->levels) {
        SCOPED_TRACE(level);
        // The loaded objects are only walked, never stepped, so the counts describe the scene as
        // it is stored and not what gameplay adds later.
        auto roots = engine::SceneLoader(world).LoadScene(level);
        // Declared inside the loop, so the counts start at 0 for each level and an extra ship in
        // one cannot hide a missing one in another.
        int games = 0, controls = 0, ships = 0, explosions = 0;
        bool scorePool = false;
        for (auto& root : roots)
            engine::World::ForEachIn(*root, [&](engine::SceneObject& o) {
                // The comparison adds 0 or 1, so these three count the objects that carry the
                // component: two objects with a Game give 2 and fail the check for exactly one.
                games += o.Get<Game>() != nullptr;
                controls += o.Get<PlayerControls>() != nullptr;
                ships += o.Get<Player>() != nullptr;
                // GetAll is used because one object may hold several emitters, and each of them
                // can be the one that is wanted.
                for (auto* emitter : o.GetAll<Kite::Emitter2D>()) explosions += emitter->id.empty();
                if (auto* pool = o.Get<Kite::AdvancedObjectPooler>())
                    scorePool = scorePool || pool->id == "Score Message";
            });
        // Exactly one of each is required, so a duplicate fails just as a missing one does,
        // whereas explosions may be any number above 0.
        EXPECT_EQ(games, 1);
        EXPECT_EQ(controls, 1);
        EXPECT_EQ(ships, 1);
        EXPECT_GT(explosions, 0) << "the default explosion, id \"\"";
        EXPECT_TRUE(scorePool);
    }
}

}  // namespace
