// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/game_behaviour.h"
#include "engine/platform/preferences.h"
#include "engine/ui/interface_text.h"
#include "flow/best_scores.h"
#include "flow/final_sequence.h"
#include "flow/game.h"
#include "player/player.h"
#include "tests/support/menu_world.h"
#include "tests/support/temp_assets.h"
#include "ui/level_selector.h"
#include "ui/pause_ui.h"

namespace {

// Follows a score from the end of a level to the store and to the texts that show it. The fixture
// writes a small level scene, starts it and sets the ship's score; a test then wins by removing
// the spawner or loses by killing the ship, and steps until the result is visible. One world and
// its preferences serve all rounds of a test, so each round builds on the bests stored before it.
// The last test works on a preferences file instead, to check what reaches the disk.
constexpr const char* kFrame = "/Game Over Interface/Game Over Panel/Frame";
constexpr const char* kCarouselBest = "/Home Canvas/Level Best";

// A level reduced to its flow: the shipped faders and panels, a level list of two, a ship
// and a spawner that holds the end until the test takes it away.
class RewardsTest : public ::testing::Test {
protected:
    // The spawner's delay of 1000 seconds is far longer than a bounded wait, so the level cannot
    // be won before the test destroys Waves.
    RewardsTest() {
        m.assets.Scene("level", R"({"objects": [
          {"template": "Overlays"}, {"template": "Pause Interface"}, {"template": "Game Over Interface"},
          {"name": "Levels", "components": [{"type": "LevelManager", "OnExitGame": "Home", "levels": ["level", "next"]}]},
          {"name": "Ship", "components": [{"type": "Player"}]},
          {"name": "Waves", "components": [{"type": "Spawner", "delay": 1000}]},
          {"name": "Game", "components": [{"type": "Game", "font": "League Spartan", "fontSize": 48}]}
        ]})");
        m.assets.Scene("next", R"({"objects": []})");
    }
    // Starts the level and gives the ship its score once the level has reset it.
    void Start(int score) {
        // A game over in an earlier round leaves the world paused, and the flag outlives the
        // scene, so it is cleared before the level loads again.
        Kite::GameBehaviour::paused(m.world) = false;
        m.world.LoadSceneNow("level");
        m.Steps(1);
        Player::instance(m.world)->collisionData.score = score;
    }
    // Steps until `done` holds, a minute of frames at most.
    template <class F>
    void StepUntil(F done) {
        // Running out of frames is not reported here; the checks after the call fail instead.
        for (int i = 0; i < 3600 && !done(); ++i) m.Steps(1);
    }
    // Gives an empty text when the panel, its message or the text component is missing, so a
    // comparison fails without a null access.
    std::string Message() {
        engine::SceneObject* shown = PauseUI::instance(m.world) ? PauseUI::instance(m.world)->messenger.get() : nullptr;
        auto* text = shown ? shown->Get<engine::InterfaceText>() : nullptr;
        return text ? text->text : "";
    }
    engine::Preferences& store() { return m.world.preferences(); }

    testing_support::MenuWorld m;
};

TEST_F(RewardsTest, AWonLevelKeepsItsBestWithTheCampaignTotalTellsANewBestAndTheCarouselShowsIt) {
    // A best for another level shows that the total adds up levels: with 1250 for level 1 it is
    // 1550, and after the 1300 run 1600.
    store().SetInteger("bestScore7", 300);
    struct Run {
        int score;
        const char* message;
        int best;
    };
    for (Run run : {Run{1250, "LEVEL 1 CLEARED\r\nSCORE 1250\r\nNEW BEST", 1250}, Run{800, "LEVEL 1 CLEARED\r\nSCORE 800", 1250},
                    Run{1300, "LEVEL 1 CLEARED\r\nSCORE 1300\r\nNEW BEST", 1300}}) {
        // Winning moves the stored index on to 1, so each run goes back to level 1 first.
        store().SetInteger("levelIndex", 0);
        Start(run.score);
        m.world.Destroy(m.world.FindPath("/Waves"));
        // The message is read at the start of the won moment, while the level and its panel are
        // still loaded. The stored values are compared later, once the next scene has replaced
        // them.
        StepUntil([&] { return Game::instance(m.world) && Game::instance(m.world)->gameState == Game::State::Won; });
        EXPECT_EQ(Message(), run.message) << run.score;
        StepUntil([&] { return m.world.loadedScenes() == std::vector<std::string>{"next"}; });
        EXPECT_EQ(store().Integer("bestScore1"), run.best) << run.score;
        EXPECT_EQ(store().Integer("campaignTotal"), run.best + 300) << run.score;
    }

    m.world.LoadSceneNow("Home");
    m.Steps(2);
    auto* best = m.Get<engine::InterfaceText>(kCarouselBest);
    ASSERT_TRUE(best && LevelSelector::instance(m.world));
    EXPECT_EQ(LevelSelector::instance(m.world)->GetLevel(), 2) << "the carousel opens on the next level";
    EXPECT_EQ(best->text, "") << "level 2 has no score yet";
    // The carousel opened on level 2 because the last win stored index 1; one step left shows
    // level 1 and its best.
    LevelSelector::instance(m.world)->Left();
    m.Steps(1);
    EXPECT_EQ(best->text, "BEST 1300");
}

TEST_F(RewardsTest, TheGameOverPanelTellsANewBestTheLevelsBestOrAfterTheFinaleTheCampaignTotal) {
    struct Case {
        int level, score;
        bool finale, newBest;
        const char* record;
    };
    store().SetInteger("bestScore3", 900);
    store().SetInteger("bestScore40", 2000);
    // The order of the cases matters. The second raises level 3 from 900 to 1000, so the totals
    // after the finale are 1000 + 2000 = 3000 and, with the new best for level 40, 1000 + 2600 =
    // 3600.
    for (Case c : {Case{3, 400, false, false, "BEST 900"}, Case{3, 1000, false, true, ""},
                   Case{40, 1500, true, false, "CAMPAIGN TOTAL 3000"}, Case{40, 2600, true, true, "CAMPAIGN TOTAL 3600"}}) {
        // The finale's score is the last level's, whatever the stored level.
        store().SetInteger("levelIndex", c.finale ? 0 : c.level - 1);
        // The scene is loaded by name, so index 2 can stand for level 3 although the manager lists
        // just two levels.
        Start(c.score);
        if (c.finale) m.world.CreateObject("Finale").Add<FinalSequence>().state = 16;
        Player::instance(m.world)->OnKilled(nullptr);
        // Game over pauses the world, which marks the moment the panel can be read.
        StepUntil([&] { return Kite::GameBehaviour::paused(m.world); });
        std::string frame = kFrame;
        ASSERT_TRUE(m.world.FindPath(frame)) << c.level;
        EXPECT_TRUE(m.world.FindPath(frame)->activeInScene()) << c.level;
        // The badge is found whether it is shown or hidden, so the check asks if it is active and
        // not if it exists.
        EXPECT_EQ(m.world.FindPath(frame + "/New Best")->activeInScene(), c.newBest) << c.score;
        EXPECT_EQ(m.Get<engine::InterfaceText>(frame + "/Record")->text, c.record) << c.score;
        // Without a new best the stored value must be untouched: 900 for level 3, which holds
        // because that case runs before the 1000, and 2000 for level 40.
        EXPECT_EQ(store().Integer("bestScore" + std::to_string(c.level)), c.newBest ? c.score : c.level == 3 ? 900 : 2000);
    }
}

TEST(RewardsStoreTest, AStoreFromBeforeTheBestScoresLoadsAsBeforeAndGainsThemBesideItsKeys) {
    testing_support::TempAssets scratch;
    const std::string before = R"({"levelIndex": 3, "levelsUnlocked": 5, "nukes5": 2, "played": 1})";
    auto file = scratch.Write("prefs.json", before);
    // The world is given a pointer to this store, so the store is declared first and outlives it.
    engine::Preferences store(file);
    engine::WorldSettings settings;
    settings.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
    settings.preferences = &store;
    engine::World world(settings);
    engine::RenderSystem render(world);
    engine::InterfaceSystem ui(world, render);
    world.LoadSceneNow("Home");
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);

    const std::map<std::string, int> old{{"levelIndex", 3}, {"levelsUnlocked", 5}, {"nukes5", 2}, {"played", 1}};
    EXPECT_EQ(store.values(), old) << "opening the home screen writes nothing new";
    std::ifstream unchanged(file);
    // Comparing the raw text also catches a rewrite that keeps the same values but changes the
    // file.
    EXPECT_EQ((std::stringstream() << unchanged.rdbuf()).str(), before);
    ASSERT_TRUE(LevelSelector::instance(world));
    // The stored index 3 opens the carousel on level 4, and Record below takes that same number
    // counted from 1.
    EXPECT_EQ(LevelSelector::instance(world)->GetLevel(), 4);
    EXPECT_EQ(world.FindPath(kCarouselBest)->Get<engine::InterfaceText>()->text, "");
    EXPECT_EQ(BestScores::CampaignTotal(store), 0);

    EXPECT_TRUE(BestScores::Record(store, 4, 900).newBest);
    // A second reader opens the file while the first store is still alive, so the new best must
    // already have been saved when Record returns.
    engine::Preferences reread(file);
    std::map<std::string, int> after = old;
    after["bestScore4"] = 900;
    after["campaignTotal"] = 900;
    EXPECT_EQ(reread.values(), after) << "the new keys are saved beside the old ones";
}

}  // namespace
