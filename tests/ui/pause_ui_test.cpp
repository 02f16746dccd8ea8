// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/audio_channels.h"
#include "core/game_behaviour.h"
#include "core/music_player.h"
#include "effects/faders.h"
#include "engine/render/font_family.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_text.h"
#include "flow/level_manager.h"
#include "tests/support/menu_world.h"
#include "ui/game_over_ui.h"
#include "ui/pause_ui.h"
#include "ui/rotator_ui.h"

namespace {

using Event = engine::InputEvent::Type;

// Plays the pause panel, its messages, the game-over panel and the exit and replay routes through
// a loaded scene, one frame at a time. The fixture writes the scenes, loads the level and steps
// once, so each test starts with the start-up frame behind it. Tests act by clicks, key events or
// direct calls, then read the outcome from the world: the paused flag, the panels, the loaded
// scene and the preferences. Time is counted in frames, sixty to a second. Two derived fixtures
// leave out the faders or the level manager to reach the paths taken without them.
constexpr const char* kPanel = "/Pause Interface/Pause Panel";
constexpr const char* kGameOverPanel = "/Game Over Interface/Game Over Panel";

// A level with the shipped panels, faders and on-screen controls; its level list holds one
// empty level, and exits to an empty home scene.
class PauseTest : public ::testing::Test {
protected:
    // Each flag adds one object to the scene text. The optional pieces start with their own comma,
    // so the list stays valid JSON whichever of them is left out.
    explicit PauseTest(bool faders = true, bool manager = true) {
        m.assets.Scene("L1", R"({"objects": []})");
        m.assets.Scene("Home", R"({"objects": []})");
        std::string objects = R"({"template": "Pause Interface"}, {"template": "Game Over Interface"},
                                 {"template": "Player Controls"})";
        if (faders) objects += R"(, {"template": "Overlays"})";
        if (manager)
            objects += R"(, {"name": "Levels", "components": [{"type": "LevelManager", "levels": ["L1"], "OnExitGame": "Home"}]})";
        m.assets.Scene("level", "{\"objects\": [" + objects + "]}");
        m.world.LoadSceneNow("level");
        m.Steps(1);
        // Borrowed from the loaded level: no test uses it after another scene has taken that
        // level's place.
        pause = PauseUI::instance(m.world);
        font = m.world.assets().Get<engine::FontFamily>("League Spartan");
    }
    engine::SceneObject* At(const std::string& path) { return m.world.FindPath(path); }
    // True only when the scene is the single one loaded, so a level still present beside it counts
    // as not there yet.
    bool Loaded(const std::string& scene) { return m.world.loadedScenes() == std::vector<std::string>{scene}; }
    // Frames until the scene is loaded, at most `limit`; -1 when it never is.
    int FramesUntilLoaded(const std::string& scene, int limit) {
        // Steps before it looks, so the smallest answer is 1, even for a scene that was loaded
        // before the call.
        for (int i = 1; i <= limit; ++i) {
            m.Steps(1);
            if (Loaded(scene)) return i;
        }
        // Far outside the frame ranges the callers accept, so a scene that never comes fails their
        // check.
        return -1;
    }

    testing_support::MenuWorld m;
    PauseUI* pause = nullptr;
    const engine::FontFamily* font = nullptr;
};

// The message gets one second of sustain and a growth of 0.05 a second. It runs 30 frames, sits
// through 90 paused ones, then runs on until it is gone.
TEST_F(PauseTest, TheMessageSustainsThenFadesAndGrowsByFrameTime) {
    ASSERT_TRUE(pause && font);
    pause->Message(font, 48, {1, 1, 1, 1}, "Level 1\r\nGet ready", 1, 0.05f);
    engine::SceneObject* shown = pause->messenger.get();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name(), "Messenger");
    EXPECT_EQ(shown->parent(), &pause->object());
    EXPECT_EQ(shown->IndexInParent(), 0) << "drawn behind the panels";
    auto* label = shown->Get<engine::InterfaceText>();
    EXPECT_EQ(label->text, "LEVEL 1\r\nGET READY");
    EXPECT_FALSE(label->takesPointer);

    m.Steps(30);
    Kite::GameBehaviour::paused(m.world) = true;
    m.Steps(90);
    Kite::GameBehaviour::paused(m.world) = false;
    EXPECT_FLOAT_EQ(label->color.a, 1) << "nothing counts down while paused";
    // Half a second of growth: 1 + 0.05 × 0.5 = 1.025. Had the 90 paused frames counted, it would
    // be 1.1 by now.
    EXPECT_NEAR(shown->relativeScale().x, 1.025f, 0.001f);

    // Starts at the 30 frames already run; the paused ones are left out on purpose.
    int frames = 30;
    float lastScale = 0;
    // The cap of 200 ends the loop if the message never goes, and the check for 120 then fails.
    while (pause->messenger && frames < 200) {
        // Read before the step, because the messenger may be gone after it.
        lastScale = pause->messenger->relativeScale().x;
        // Frame 55 is about 0.92 seconds in, just short of where the fade begins. The label is
        // still alive here because the loop has just found the messenger.
        if (frames == 55) { EXPECT_FLOAT_EQ(label->color.a, 1) << "fully visible for its sustain"; }
        m.Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2) << "one second of sustain, one of fade";
    // Two seconds of growth, 1 + 0.05 × 2; the reading is from the last frame the message was
    // seen.
    EXPECT_NEAR(lastScale, 1.1f, 0.01f);
    EXPECT_FALSE(pause->MessageShowing());
}

TEST_F(PauseTest, ANewerMessageReplacesTheOldOneAndABadOneChangesNothing) {
    pause->Message(font, 48, {1, 1, 1, 1}, "first", 1, 0);
    // A second reference to the same object. It turns false when the object is destroyed, which
    // shows the old message is really gone and not just replaced in the field.
    engine::Ref<engine::SceneObject> first = pause->messenger;
    pause->Message(font, 48, {1, 1, 1, 1}, "second", 1, 0);
    m.Steps(1);
    EXPECT_FALSE(first) << "gone at the end of the frame";
    ASSERT_TRUE(pause->messenger);
    EXPECT_EQ(pause->messenger->Get<engine::InterfaceText>()->text, "SECOND");

    // A missing font and a zero size must both be turned down before the message on show is
    // touched, or "SECOND" would be lost.
    pause->Message(nullptr, 48, {1, 1, 1, 1}, "no font", 1, 0);
    pause->Message(font, 0, {1, 1, 1, 1}, "no size", 1, 0);
    m.Steps(1);
    EXPECT_EQ(pause->messenger->Get<engine::InterfaceText>()->text, "SECOND");
}

TEST_F(PauseTest, TheButtonAndTheBackKeyPauseAndResumeAndTheCounterShowsTheStoredStock) {
    // Stored after the level has started, so the counter shows 4 only if it reads the store later
    // than start-up.
    m.world.preferences().SetInteger("nukes5", 4);
    m.Click("/Pause Interface/Pause Button");
    m.Steps(1);
    EXPECT_TRUE(Kite::GameBehaviour::paused(m.world));
    EXPECT_TRUE(At(kPanel)->activeInScene());
    EXPECT_FALSE(At("/Pause Interface/Pause Button")->activated());
    EXPECT_TRUE(Kite::Faders::instance(m.world)->IsPauseFading());

    m.Send(Event::KeyDown, engine::Key::Escape);
    m.Steps(1);
    EXPECT_FALSE(Kite::GameBehaviour::paused(m.world));
    EXPECT_FALSE(At(kPanel)->activeInScene());
    EXPECT_TRUE(At("/Pause Interface/Pause Button")->activated());
    EXPECT_EQ(m.Get<engine::InterfaceText>("/Player Controls/Nuke Counter/Count")->text, "4");

    // Releases the key first, so that the next KeyDown is a new press and not one still held.
    m.Send(Event::KeyUp, engine::Key::Escape);
    m.Steps(1);
    m.Send(Event::KeyDown, engine::Key::Escape);
    m.Steps(1);
    EXPECT_TRUE(Kite::GameBehaviour::paused(m.world)) << "the back key pauses too";
}

TEST_F(PauseTest, ExitLoadsTheHomeSceneOnlyOnceTheScreenHasFadedAndIgnoresClicksMeanwhile) {
    pause->PauseGame();
    m.Click(std::string(kPanel) + "/Frame/Exit");
    m.Steps(1);
    EXPECT_FALSE(At(kPanel)->activeInScene());
    EXPECT_TRUE(Kite::Faders::instance(m.world)->IsScreenFading());
    // Three attempts to change course during the fade: a replay, a resume and the back key. The
    // exit wins only if Home loads and the game is still paused.
    pause->Replay();
    pause->ResumeGame();
    m.Send(Event::KeyDown, engine::Key::Escape);
    // The step after the click has already used one frame of the fade, so about one fewer is left
    // than in the replay test below.
    int frames = FramesUntilLoaded("Home", 120);
    EXPECT_NEAR(frames, 60, 2) << "a one-second fade to black first";
    EXPECT_TRUE(Kite::GameBehaviour::paused(m.world)) << "the resume in the fade was dropped";
}

TEST_F(PauseTest, GameOverShowsItsPanelThroughFocusChangesAndItsReplayRestartsTheLevel) {
    EXPECT_FALSE(At("/Game Over Interface")->activated()) << "hidden when the level starts";
    LevelManager::instance(m.world)->GameOver();
    m.Steps(1);
    EXPECT_FALSE(At("/Pause Interface")->activated());
    EXPECT_TRUE(At(kGameOverPanel)->activeInScene());
    // Leaving and returning, once by focus and once by system pause. Neither return may lift the
    // pause.
    m.world.NotifyFocus(false);
    m.world.NotifyFocus(true);
    m.world.NotifySystemPause(true);
    m.world.NotifySystemPause(false);
    EXPECT_TRUE(Kite::GameBehaviour::paused(m.world)) << "the panel holds the pause";

    m.Click(std::string(kGameOverPanel) + "/Frame/Replay");
    // No step comes between the click and the count, hence 61 and not 60.
    EXPECT_NEAR(FramesUntilLoaded("L1", 120), 61, 2);
    EXPECT_FALSE(Kite::GameBehaviour::paused(m.world));
    EXPECT_EQ(GameOverUI::instance(m.world), nullptr) << "the panels go with the level they served";
}

// Away from the application the game freezes; back, it runs on by itself, unless the player
// had opened the pause panel (or the game is over, above).
TEST_F(PauseTest, LosingTheFocusFreezesTheGameAndComingBackThawsItUnlessThePanelIsOpen) {
    struct Away {
        const char* what;
        Event leave, back;
    };
    // Both rounds share one world, so each has to end resumed and with the panel closed, or the
    // next would start from the wrong state.
    for (Away away : {Away{"focus", Event::FocusLost, Event::FocusGained},
                      Away{"system pause", Event::SystemPause, Event::SystemResume}}) {
        SCOPED_TRACE(away.what);
        m.Send(away.leave);
        m.Steps(1);
        EXPECT_TRUE(Kite::GameBehaviour::paused(m.world));
        EXPECT_FALSE(pause->PanelShowing()) << "no panel opens behind the player's back";
        m.Send(away.back);
        m.Steps(1);
        EXPECT_FALSE(Kite::GameBehaviour::paused(m.world)) << "the game runs on by itself";
        EXPECT_FALSE(pause->PanelShowing());

        // The second half opens the panel before leaving; only then must the return keep the game
        // paused.
        pause->PauseGame();
        m.Send(away.leave);
        m.Steps(1);
        m.Send(away.back);
        m.Steps(1);
        EXPECT_TRUE(Kite::GameBehaviour::paused(m.world)) << "the open panel holds the pause";
        EXPECT_TRUE(pause->PanelShowing());
        pause->ResumeGame();
        m.Steps(1);
    }
}

TEST_F(PauseTest, TheSoundToggleStartsMutedOnlyWhenBothAreAndOneClickMutesBoth) {
    struct Case {
        bool music, sound;
        int state;
    };
    // State 1 is the muted look. Music muted alone still gives 0, so the next click goes to 1 and
    // mutes both.
    for (Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, false, 0}}) {
        Kite::MusicPlayer::mute(m.world) = c.music;
        Kite::AudioChannels::mute(m.world) = c.sound;
        // Called by hand, since the real first frame ran in the fixture and the button has to read
        // the mutes again.
        pause->OnFirstFrame();
        EXPECT_EQ(pause->soundButton->Get<RotatorUI>()->state, c.state) << c.music << c.sound;
    }
    // The last case left both off; music alone is muted now, so the button opens on state 0.
    Kite::MusicPlayer::mute(m.world) = true;
    pause->OnFirstFrame();
    pause->PauseGame();
    m.Click(std::string(kPanel) + "/Frame/Sound");
    m.Steps(1);
    EXPECT_TRUE(Kite::MusicPlayer::mute(m.world) && Kite::AudioChannels::mute(m.world));
    // The fallback of -1 keeps a missing key from passing: one stored 1 and one missing key add up
    // to 0, not 2.
    EXPECT_EQ(m.world.preferences().Integer("musicMuted", -1) + m.world.preferences().Integer("soundMuted", -1), 2)
        << "both kept in the store";
    m.Click(std::string(kPanel) + "/Frame/Sound");
    m.Steps(1);
    EXPECT_FALSE(Kite::MusicPlayer::mute(m.world) || Kite::AudioChannels::mute(m.world));
    EXPECT_EQ(m.world.preferences().Integer("musicMuted", -1) + m.world.preferences().Integer("soundMuted", -1), 0);
}

class PauseWithoutFadersTest : public PauseTest {
protected:
    PauseWithoutFadersTest() : PauseTest(false) {}
};

TEST_F(PauseWithoutFadersTest, ExitHappensAtOnce) {
    pause->ExitGame();
    // One step is enough here; with faders the same exit takes about sixty.
    m.Steps(1);
    EXPECT_TRUE(Loaded("Home"));
}

class PauseWithoutLevelsTest : public PauseTest {
protected:
    PauseWithoutLevelsTest() : PauseTest(true, false) {}
};

TEST_F(PauseWithoutLevelsTest, ExitAndReplayLeaveThePanelOpenForResuming) {
    pause->PauseGame();
    pause->ExitGame();
    pause->Replay();
    // Longer than the one-second fade, so an exit or replay that had wrongly begun would have
    // shown by now.
    m.Steps(90);
    EXPECT_TRUE(At(kPanel)->activeInScene());
    EXPECT_FALSE(Kite::Faders::instance(m.world)->IsScreenFading());
    pause->ResumeGame();
    // Checked without a step: resuming takes effect within the call.
    EXPECT_FALSE(Kite::GameBehaviour::paused(m.world));
}

}  // namespace
