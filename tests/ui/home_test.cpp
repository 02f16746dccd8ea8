// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/data_check.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "flow/level_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_world.h"
#include "ui/home.h"
#include "ui/level_selector.h"

namespace {

// Path of the strip that moves. The level buttons are its children, named by their number, so
// Button(3) gives "/Carousel/Selector/Content/3".
constexpr const char* kStrip = "/Carousel/Selector/Content";

// A home screen with the shipped level button and faders over a list of `levels` empty
// level scenes; the store is set before the screen opens.
class HomeTest : public ::testing::Test {
protected:
    // Writes one scene file per level and a home scene that lists them, then loads it. For two
    // levels the list reads "L1", "L2". It may be called again within a test: the files are
    // overwritten, the scene is loaded anew and `selector` is looked up afresh, so pointers taken
    // from the earlier screen must not be used after it.
    void Open(int levels, const std::string& button = R"({"template": "Level Button"})") {
        std::string list;
        for (int i = 1; i <= levels; ++i) {
            m.assets.Scene("L" + std::to_string(i), R"({"objects": []})");
            list += (i > 1 ? ", \"L" : "\"L") + std::to_string(i) + "\"";
        }
        m.assets.Scene("home", R"({"objects": [
          {"name": "Levels", "components": [{"type": "LevelManager", "OnExitGame": "home", "levels": [)" + list + R"(]}]},
          {"template": "Overlays"},
          {"name": "Carousel", "components": [{"type": "Canvas"}, {"type": "Home"}], "children": [
            {"name": "Selector", "components": [{"type": "InterfaceRect", "sizeOffset": [1280, 140]},
              {"type": "LevelSelector", "button": )" + button + R"(}],
             "children": [{"name": "Content"}]}]}
        ]})");
        m.world.LoadSceneNow("home");
        m.Steps(1);
        selector = LevelSelector::instance(m.world);
    }
    std::string Button(int level) { return std::string(kStrip) + "/" + std::to_string(level); }
    float StripX() { return m.world.FindPath(kStrip)->relativePosition().x; }

    testing_support::MenuWorld m;
    LevelSelector* selector = nullptr;
};

// The stock is set to 0 by hand between the two loads, so a second grant would show up as 1. The
// preferences outlive the scene load, which is what lets the second opening know that it isn't the
// first.
TEST_F(HomeTest, TheVeryFirstLaunchGrantsOneNukeAndLaterOnesLeaveTheStock) {
    Open(1);
    EXPECT_EQ(m.world.preferences().Integer("nukes5"), 1);
    EXPECT_EQ(m.world.preferences().Integer("played"), 1);
    m.world.preferences().SetInteger("nukes5", 0);
    m.world.LoadSceneNow("home");
    m.Steps(1);
    EXPECT_EQ(m.world.preferences().Integer("nukes5"), 0);
}

// With three of forty levels unlocked, the cases lie on both sides of the border: 3 is the last
// open button and 4 the first locked one. The label, the button and the lock must all change
// together there.
TEST_F(HomeTest, ButtonsPastTheUnlockedLevelsAreLockedAndTheArrowsStayInTheUnlockedRange) {
    m.world.preferences().SetInteger("levelsUnlocked", 3);
    Open(40);
    ASSERT_TRUE(selector);
    struct Case {
        int level;
        const char* label;
        bool unlocked;
    };
    for (Case c : {Case{1, "01", true}, Case{3, "03", true}, Case{4, "04", false}, Case{10, "10", false},
                   Case{40, "40", false}}) {
        auto* label = m.Get<engine::InterfaceText>(Button(c.level) + "/Label");
        ASSERT_TRUE(label) << c.level;
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->enabled(), c.unlocked) << c.level;
        EXPECT_EQ(m.Get<engine::Button>(Button(c.level))->interactable, c.unlocked) << c.level;
        EXPECT_EQ(m.world.FindPath(Button(c.level) + "/Lock")->activated(), !c.unlocked) << c.level;
    }
    // The screen opened on level 1, so a step left has nowhere to go. Five steps right from there
    // would reach 6, but the third unlocked level stops them.
    selector->Left();
    EXPECT_EQ(selector->GetLevel(), 1);
    for (int i = 0; i < 5; ++i) selector->Right();
    EXPECT_EQ(selector->GetLevel(), 3);
}

// The stored index counts from 0 and the levels from 1, so index 5 opens level 6. Index 7 means
// level 8, which is in the list but locked, so the last unlocked level, 3, opens. Index 2 opens
// level 3 although 99 levels are unlocked in a list of three. Index 45 lies past the list of forty
// and opens level 1, not the last unlocked one.
TEST_F(HomeTest, TheCarouselOpensOnTheStoredLevelWithoutGlidingKeptToWhatCanBeChosen) {
    struct Case {
        int index, unlocked, levels, opens;
    };
    for (Case c : {Case{5, 10, 40, 6}, Case{7, 3, 40, 3}, Case{2, 99, 3, 3}, Case{45, 3, 40, 1}}) {
        testing_support::LogCapture quiet;
        m.world.preferences().SetInteger("levelIndex", c.index);
        m.world.preferences().SetInteger("levelsUnlocked", c.unlocked);
        Open(c.levels);
        EXPECT_EQ(selector->GetLevel(), c.opens) << c.index;
        // Neighbouring buttons stand 168 units apart and level 1 rests at 0, so level 6 puts the
        // strip at -168 * 5 = -840. Reading this after a single frame, with almost no speed, shows
        // that the strip was placed there and did not glide.
        float step = 120 + 48;
        EXPECT_NEAR(StripX(), -step * static_cast<float>(c.opens - 1), 0.5f) << c.index;
        EXPECT_LT(std::abs(selector->currentSpeed), 0.5f) << c.index;
        // Sixty steps are more than the longest list here has levels, so the selector must end at
        // its limit: the smaller of the unlocked count and the list's length.
        for (int i = 0; i < 60; ++i) selector->Right();
        EXPECT_EQ(selector->GetLevel(), std::min(c.unlocked, c.levels)) << "never past the list";
    }
}

// A label has font size 44 while its button is not lit and 72 once it is. The change hangs on the
// strip's speed falling below 5, not on the click, so the test looks once during the fast glide
// and again after it.
TEST_F(HomeTest, AfterAMoveTheStripGlidesAndTheButtonLightsUpOnceItHasNearlyStopped) {
    m.world.preferences().SetInteger("levelsUnlocked", 3);
    Open(3);
    auto* label = m.Get<engine::InterfaceText>(Button(2) + "/Label");
    auto* plate = m.Get<engine::Image>(Button(2));
    m.Click(Button(2));
    m.Steps(1);
    EXPECT_EQ(selector->GetLevel(), 2);
    EXPECT_GT(std::abs(selector->currentSpeed), 5);
    EXPECT_EQ(label->fontSize, 44) << "not while the strip moves fast";
    int frames = 1;
    // The frame limit turns a strip that never slows down into a failed check instead of an
    // endless loop.
    while (std::abs(selector->currentSpeed) >= 5 && frames < 300) {
        m.Steps(1);
        ++frames;
    }
    // One more frame, so that the button has been updated since the speed fell below the
    // threshold.
    m.Steps(1);
    EXPECT_EQ(label->fontSize, 72);
    EXPECT_FALSE(plate->enabled()) << "the chosen number stands without its plate";
    EXPECT_TRUE(m.Get<engine::Image>(Button(1))->enabled()) << "the other buttons keep their plates";
    m.Steps(120);
    EXPECT_NEAR(StripX(), -168, 0.5f) << "settled with button 2 at the centre";
}

// Level 3 is chosen before Play; the click on level 1 and the step left come after it and must
// change neither the level that loads nor the stored index. That index counts from 0, hence 2 for
// level 3.
TEST_F(HomeTest, PlayStartsTheChosenLevelOnceTheScreenHasFadedAndIgnoresChoicesMeanwhile) {
    m.world.preferences().SetInteger("levelsUnlocked", 3);
    Open(3);
    m.Click(Button(3));
    m.Steps(1);
    m.world.FindPath("/Carousel")->Get<Home>()->Play();
    m.Click(Button(1));
    selector->Left();
    // Counts the frames until L3 is the only scene loaded. A second's fade at sixty frames a
    // second plus the load gives about 61; the limit of 120 ends the loop if the level never
    // comes.
    int frames = 0;
    while (m.world.loadedScenes() != std::vector<std::string>{"L3"} && frames < 120) {
        m.Steps(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 61, 2) << "the level comes after a one-second fade";
    EXPECT_EQ(m.world.preferences().Integer("levelIndex"), 2);
}

TEST_F(HomeTest, ALevelButtonWithoutTextOrImageStillMakesTheButtonsAndSaysSo) {
    m.assets.Template("Bare Button", R"({"name": "Bare Button", "components": [
      {"type": "InterfaceRect", "sizeOffset": [100, 100]}, {"type": "Button"}, {"type": "LevelSelectorButton"}]})");
    // The capture has to exist before the screen opens, because the complaint about the template
    // may be logged while the buttons are being made.
    testing_support::LogCapture log;
    Open(3, R"({"template": "Bare Button"})");
    m.Steps(120);
    EXPECT_TRUE(m.world.FindPath(Button(3)));
    EXPECT_TRUE(log.Contains("the level button template has no text"));

    // The data check must report the same template on its own, naming the scene file, the object's
    // path and the field. Its findings are joined into one text so that a failure prints them all.
    std::string problems;
    for (auto& problem : engine::DataCheck::Run(m.world)) problems += problem + "\n";
    EXPECT_NE(problems.find("scenes/home.json /Carousel/Selector: LevelSelector.button \"Bare Button\" needs a Button and "
                            "an Image"),
              std::string::npos)
        << problems;
}

}  // namespace
