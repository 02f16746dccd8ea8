// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/field_setter.h"
#include "core/centre_message.h"
#include "core/game_behaviour.h"
#include "core/panel_state.h"
#include "effects/confetti_spawner.h"
#include "flow/final_sequence.h"
#include "flow/game.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "player/player_pilot.h"
#include "engine/ui/transparency_group.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"
#include "tests/support/said_lines.h"
#include "tests/support/temp_assets.h"

namespace {

using testing_support::CombatWorld;

constexpr int kMinutes = 2 * 60 * 60;

bool GameOverShowing(engine::World& world) {
    Kite::PanelState* panel = Kite::PanelState::gameOver(world);
    return panel && panel->PanelObject().activeInScene() && panel->PanelShowing();
}

class FinalSequenceTest : public ::testing::Test {
protected:
    FinalSequenceTest() { Fresh(); }

    // A new world, as a new run of the game: the game-over panel of the last one pauses it.
    void Fresh() {
        arena_ = std::make_unique<CombatWorld>();
        arena_->world.screen() = {1280, 720};
        arena_->world.preferences().SetInteger("levelIndex", 39);
    }

    FinalSequence& Load(const std::vector<std::string>& changes = {}) {
        CombatWorld& arena = *arena_;
        arena.world.LoadSceneNow("Final Sequence");
        for (const std::string& change : changes) app::FieldSetter::Apply(arena.world, change);
        EXPECT_NE(FinalSequence::instance(arena_->world), nullptr);
        EXPECT_EQ(FinalSequence::instance(arena_->world)->state, 0);
        // The panels hide themselves in the first frame.
        arena.Steps(1);
        return *FinalSequence::instance(arena_->world);
    }
    // Steps until the game-over panel shows; the states seen at the ends of frames, in order.
    void RunToGameOver() {
        for (int frame = 0; frame < kMinutes && !GameOverShowing(arena_->world); ++frame) arena_->Steps(1);
    }

    std::unique_ptr<CombatWorld> arena_;
};

// The finale's scene from start to end: the level never ends the ordinary way, the steps come
// in order (the finish test and the controls' fade hand on within their frame, so step 2 is
// never the one left at a frame's end), the ship is shot down and its pilot drawn up, and the
// game-over panel shows only once "To be continued..." has faded.
TEST_F(FinalSequenceTest, TheScriptRunsItsStepsInOrderToTheGameOverPanel) {
    FinalSequence& finale = Load();
    CombatWorld& arena = *arena_;
    EXPECT_FALSE(Game::GameIsFinished(arena_->world)) << "nothing is left, but the finale ends this level";
    EXPECT_FALSE(finale.boss->activeInScene());
    EXPECT_FALSE(finale.mothership->activeInScene());
    EXPECT_FLOAT_EQ(finale.boss->position().y, 5);
    EXPECT_FLOAT_EQ(finale.mothership->position().y, 9);
    bool pilotSeen = false, beamSeen = false, confettiSeen = false;
    std::vector<int> seen{finale.state};
    for (int frame = 0; frame < kMinutes && !GameOverShowing(arena_->world); ++frame) {
        arena.Steps(1);
        if (finale.state != seen.back()) seen.push_back(finale.state);
        pilotSeen |= PlayerPilot::instance(arena_->world) != nullptr;
        beamSeen |= finale.mothershipBeam->activeInScene();
        confettiSeen |= Kite::ConfettiSpawner::instance(arena_->world)->running();
        if (finale.state >= 2 && finale.state < 16) { EXPECT_NE(Player::state(arena_->world), Player::Mode::UserControl) << "step " << finale.state; }
    }
    ASSERT_TRUE(GameOverShowing(arena_->world));
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(pilotSeen && beamSeen && confettiSeen);
    EXPECT_FALSE(Kite::ConfettiSpawner::instance(arena_->world)->running());
    EXPECT_EQ(PlayerPilot::instance(arena_->world), nullptr) << "faded and gone aboard";
    EXPECT_FALSE(PlayerControls::instance(arena_->world)->object().activated());
    EXPECT_EQ(Player::state(arena_->world), Player::Mode::UserControl);
    EXPECT_FALSE(Kite::CentreMessage::current(arena_->world)->MessageShowing());
}

// A pause freezes the script, the boss's descent and the controls' fade.
TEST_F(FinalSequenceTest, APauseFreezesTheScriptWhereItIs) {
    FinalSequence& finale = Load();
    CombatWorld& arena = *arena_;
    arena.Steps(29);
    ASSERT_EQ(finale.state, 1);
    auto* group = PlayerControls::instance(arena_->world)->object().Get<engine::TransparencyGroup>();
    ASSERT_NE(group, nullptr);
    for (int frame = 0; frame < kMinutes && finale.state < 8; ++frame) {
        if (frame == 0) {
            float alpha = group->alpha;
            Kite::GameBehaviour::paused(arena_->world) = true;
            arena.Steps(60);
            EXPECT_EQ(group->alpha, alpha);
            EXPECT_EQ(finale.state, 1);
            Kite::GameBehaviour::paused(arena_->world) = false;
        }
        arena.Steps(1);
    }
    arena.Steps(60);
    ASSERT_EQ(finale.state, 8) << "the boss is on its way down";
    float y = finale.boss->position().y;
    Kite::GameBehaviour::paused(arena_->world) = true;
    arena.Steps(120);
    EXPECT_EQ(finale.state, 8);
    EXPECT_EQ(finale.boss->position().y, y);
}

// A scene short of one collaborator still plays to the game-over panel, telling once what it
// left out; an unbreakable ship is shot down all the same.
TEST_F(FinalSequenceTest, AMissingCollaboratorIsSkippedWithOneLineAndTheEndStillComes) {
    struct Case {
        std::string change, told;
    };
    const Case cases[] = {
        {"/Final Sequence Kit:FinalSequence.boss=null", "has no boss"},
        {"/Final Sequence Kit:FinalSequence.bullets=null", "no shot template"},
        {"/Final Sequence Kit:FinalSequence.mothership=null", "has no mothership"},
        {"/Level Kit/Arena Kit/Player Ship:Player.pilot=null", "finds no ejected pilot"},
        {"/Final Sequence Kit:FinalSequence.lines=null", "has no lines"},
        {"/Level Kit/Arena Kit/Player Ship:Player.collisionData.invincible=true", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Fresh();
        testing_support::LogCapture log;
        Load({c.change});
        RunToGameOver();
        EXPECT_TRUE(GameOverShowing(arena_->world));
        int lines = 0;
        for (const std::string& line : log.lines) lines += line.find("FinalSequence") != std::string::npos;
        EXPECT_EQ(lines, c.told.empty() ? 0 : 1);
        if (!c.told.empty()) { EXPECT_TRUE(log.Contains(c.told)); }
    }
}

// The ending says its lines from its text asset, in order, the threats in red.
TEST_F(FinalSequenceTest, TheLinesComeFromTheTextInTheirOrder) {
    FinalSequence& finale = Load();
    testing_support::SaidLines said(arena_->world);
    for (int frame = 0; frame < kMinutes && finale.state < 16; ++frame) arena_->Steps(1);
    ASSERT_EQ(finale.state, 16);
    EXPECT_EQ(said.Texts(), (std::vector<std::string>{
                                "Congratulations!", "you have defeated\r\nthe classics and\r\nsaved the Earth",
                                "Wait a second,\r\nMaybe not", "Unidentified\r\nmenace\r\napproaching",
                                "You don\u2019t stand\r\na Chance!", "Eject, Eject,\r\nEject...",
                                "You abandoned ship\r\njust at the\r\nright time",
                                "you are being\r\nrescued by a friendly\r\nalien ship",
                                "At least you\r\nlive to fight\r\nanother day", "To be continued..."}));
    std::vector<std::string> red;
    for (const auto& line : said.lines)
        if (line.color.g == 0) red.push_back(line.text);
    EXPECT_EQ(red, (std::vector<std::string>{"You don\u2019t stand\r\na Chance!", "Eject, Eject,\r\nEject..."}));
}

// A text short of a line names its file and the line, and the ending plays on without it;
// notes and CR LF line ends are read as a designer would expect.
TEST(FinalSequenceLinesTest, ALineTheTextLacksIsNamedAndLeftUnsaid) {
    testing_support::TempAssets assets;
    assets.Write("text/short.txt", "# a note\r\n[congratulations]\r\nWell\r\n\r\ndone\r\n[nobody asks]\r\nHello\r\n");
    assets.Scene("Ending", R"({"objects": [{"name": "Ending", "components": [{"type": "FinalSequence", "lines": "short"}]}]})");
    engine::World world(assets.Settings());
    testing_support::SaidLines said(world);
    testing_support::LogCapture log;
    world.LoadSceneNow("Ending");
    for (int frame = 0; frame < 60 * 10; ++frame) world.Step(1.0 / 60);
    ASSERT_NE(FinalSequence::instance(world), nullptr);
    EXPECT_EQ(FinalSequence::instance(world)->state, 16) << "played to its end";
    EXPECT_EQ(said.Texts(), std::vector<std::string>{"Well\r\ndone"});
    EXPECT_TRUE(log.Contains("text/short.txt: no [defeated] line")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_TRUE(log.Contains("text/short.txt: no [to be continued] line"));
}

}  // namespace
