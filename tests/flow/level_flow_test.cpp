// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/game_behaviour.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "flow/bosses_instantiater.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/player_controls.h"
#include "tests/support/log_capture.h"
#include "tests/support/said_lines.h"
#include "tests/support/temp_assets.h"

namespace {

// Checks how levels are chosen, stored and loaded, and how spawners and bosses fill them. The
// level manager tests set preferences, call the manager and compare the preferences it leaves; a
// requested scene shows up only after the next world step. The stored levelIndex counts from 0,
// while level numbers, titles and scene names count from 1. The spawner tests store an index
// first, because a spawner decides as it is activated whether it serves that level. The boss test
// then joins both halves: a boss arrives when no spawner is left.
constexpr double kFrame = 1.0 / 60;

class LevelFlowTest : public ::testing::Test {
protected:
    LevelFlowTest() {
        // The scenes are empty, so a load can be checked by name alone: L1 to L40 stand at indices
        // 0 to 39 of the manager's list.
        for (int i = 1; i <= 40; ++i) assets.Scene("L" + std::to_string(i), R"({"objects": []})");
        assets.Scene("Home", R"({"objects": []})");
        manager = &world.CreateObject("Levels").Add<LevelManager>();
        for (int i = 1; i <= 40; ++i) manager->levels.push_back("L" + std::to_string(i));
        manager->OnExitGame = "Home";
    }
    testing_support::TempAssets assets;
    engine::World world{assets.Settings()};
    LevelManager* manager = nullptr;
};

TEST_F(LevelFlowTest, FirstRunDefaultsAndLoadingStoresOnlyNewUnlocks) {
    EXPECT_EQ(manager->GetCurrentLevel(), 1);
    manager->LoadLevel();
    // Loading level 1 on a fresh store must write neither key, so a missing key keeps meaning the
    // first level with one level unlocked.
    EXPECT_FALSE(world.preferences().Has("levelIndex")) << "level 1 is unlocked already";
    EXPECT_FALSE(world.preferences().Has("levelsUnlocked"));
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"L1"}));
}

TEST_F(LevelFlowTest, NextLevelUnlocksAndTheLastWrapsToTheFirst) {
    world.preferences().SetInteger("levelIndex", 4);
    world.preferences().SetInteger("levelsUnlocked", 5);
    // Index 4 is level 5; the next is index 5, level 6, so the unlocked count rises from 5 to 6.
    manager->LoadNextLevel();
    EXPECT_EQ(world.preferences().Integer("levelIndex"), 5);
    EXPECT_EQ(world.preferences().Integer("levelsUnlocked"), 6);

    // Index 39 is the last of the 40. The wrap to index 0 must not pull the unlocked count back
    // from 40.
    world.preferences().SetInteger("levelIndex", 39);
    world.preferences().SetInteger("levelsUnlocked", 40);
    manager->LoadNextLevel();
    EXPECT_EQ(world.preferences().Integer("levelIndex"), 0);
    EXPECT_EQ(world.preferences().Integer("levelsUnlocked"), 40);
    world.Step(kFrame);
    // Both requests were made before this single step, and the later one wins: L6 from the first
    // call is never loaded.
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"L1"}));
}

TEST_F(LevelFlowTest, AStoredIndexOutsideTheLevelsFallsBackToTheFirst) {
    // 40 is the first index past the end, 1000 is far beyond it and -3 lies below the start.
    const int bad[] = {40, 1000, -3};
    for (int value : bad) {
        // A new capture for each value, so a warning logged for an earlier value cannot satisfy
        // the check for this one.
        testing_support::LogCapture log;
        world.preferences().SetInteger("levelIndex", value);
        EXPECT_EQ(manager->GetCurrentLevel(), 1) << value;
        EXPECT_TRUE(log.Contains("outside the 40 levels")) << value;
        manager->LoadNextLevel();
        // The step to the next level starts from the fallback index 0, not from the bad value, so
        // it stores 1.
        EXPECT_EQ(world.preferences().Integer("levelIndex"), 1) << "the next after the fallback";
    }
    world.preferences().SetInteger("levelsUnlocked", -7);
    world.preferences().SetInteger("levelIndex", 0);
    manager->LoadLevel(2);
    // Index 2 is level 3, so 3 levels are unlocked; the stored -7 has no part in the result.
    EXPECT_EQ(world.preferences().Integer("levelsUnlocked"), 3);
}

TEST_F(LevelFlowTest, FocusFreezesAndThawsTheGame) {
    world.NotifyFocus(false);
    EXPECT_TRUE(Kite::GameBehaviour::paused(world));
    world.NotifyFocus(true);
    EXPECT_FALSE(Kite::GameBehaviour::paused(world));
    // Losing focus and a system pause drive the same paused flag, and the end of either clears it.
    world.NotifySystemPause(true);
    EXPECT_TRUE(Kite::GameBehaviour::paused(world));
    world.NotifySystemPause(false);
    EXPECT_FALSE(Kite::GameBehaviour::paused(world));
}

TEST_F(LevelFlowTest, ExitStoresTheNukeCounterAndLeaves) {
    auto& controlsObject = world.CreateObject("Controls");
    auto& controls = controlsObject.Add<PlayerControls>();
    // The counter's text is where the exit reads the stock from, so the test shows a number there
    // and expects the same number in the store.
    controls.nukes = &world.CreateObject("Counter", &controlsObject).Add<engine::InterfaceText>();
    controls.ShowNukeStock(3);
    manager->ExitGame();
    EXPECT_EQ(world.preferences().Integer("nukes5"), 3);
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"Home"}));
}

TEST_F(LevelFlowTest, ExitKeepsTheStoredStockWhenTheCounterShowsNoNumber) {
    world.preferences().SetInteger("nukes5", 4);
    // With no controls in the world there is no counter to read, and the exit must leave the
    // stored 4 alone instead of writing zero.
    manager->ExitGame();
    EXPECT_EQ(world.preferences().Integer("nukes5"), 4) << "no counter at all";
    auto& controlsObject = world.CreateObject("Controls");
    auto& controls = controlsObject.Add<PlayerControls>();
    controls.nukes = &world.CreateObject("Counter", &controlsObject).Add<engine::InterfaceText>();
    controls.nukes->SetText("NUKES");
    manager->ExitGame();
    EXPECT_EQ(world.preferences().Integer("nukes5"), 4) << "a counter without a number";
}

TEST_F(LevelFlowTest, GameOverAndReplay) {
    manager->GameOver();
    EXPECT_TRUE(Kite::GameBehaviour::paused(world));
    world.preferences().SetInteger("levelIndex", 6);
    // Replay has to lift the pause that game over set, and it reloads the stored level: index 6 is
    // L7.
    manager->Replay();
    EXPECT_FALSE(Kite::GameBehaviour::paused(world));
    world.Step(kFrame);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"L7"}));
}

TEST(GameTablesTest, ALevelOpensWithItsOwnTitle) {
    for (int index : {0, 7, 39}) {
        // A world for each index keeps the preferences, the controller and the heard lines of one
        // case out of the next. The listener is made before the controller, so the title cannot be
        // missed.
        engine::World world;
        testing_support::SaidLines titles(world);
        world.preferences().SetInteger("levelIndex", index);
        world.CreateObject("Game").Add<Game>();
        world.Step(kFrame);
        EXPECT_EQ(titles.Texts(), std::vector<std::string>{"Level " + std::to_string(index + 1)}) << index;
    }
}

// Gives spawners a camera, whose view they place objects against, and an inactive Rock to copy.
// The original keeps the name Rock while copies are called Rock(Clone), which lets a test count
// the copies alone.
class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() : render(world) {
        world.CreateObject("Camera").Add<engine::Camera>();
        source = &world.CreateObject("Rock");
        source->SetActivated(false);
    }
    // Stores the level and fills in the fields while the object is inactive, since activation is
    // when the spawner tests its level and grade and joins the list. Fields changed on the
    // returned spawner come too late for that choice.
    Spawner& Make(int levelIndex, const std::string& levels, int difficulty) {
        world.preferences().SetInteger("levelIndex", levelIndex);
        auto& o = world.CreateObject("Spawner");
        o.SetActivated(false);
        auto& s = o.Add<Spawner>();
        s.levels = levels;
        s.difficulty = difficulty;
        s.source = source;
        o.SetActivated(true);
        return s;
    }
    engine::World world;
    engine::RenderSystem render;
    engine::SceneObject* source = nullptr;
};

TEST_F(SpawnerTest, LevelTagsAndDifficultyGrades) {
    struct Case {
        int levelIndex;
        const char* levels;
        int difficulty;
        bool serves;
    };
    // Empty levels and grade 0 accept any level here, and when both are set both must fit. Levels
    // are matched as two-digit tags inside the text: index 4 gives \"05\", found in \"05 10 15\".
    // Grade 3 takes levels 3 and 8 but not 4.
    const Case cases[] = {
        {0, "", 0, true},          {33, "", 0, true},
        {4, "05 10 15", 0, true},  {9, "05 10 15", 0, true},  {5, "05 10 15", 0, false},
        {0, "0105", 0, true},      {4, "0105", 0, true},      {9, "0105", 0, true},  // 10 across 01|05
        {2, "", 3, true},          {7, "", 3, true},          {3, "", 3, false},
        {2, "03 04", 3, true},     {3, "03 04", 3, false},    {8, "09", 0, true},
    };
    for (const auto& c : cases) {
        // Spawners of earlier cases stay listed, so the growth of the list is compared and not its
        // size.
        size_t before = Spawner::spawners(world).size();
        Make(c.levelIndex, c.levels, c.difficulty);
        EXPECT_EQ(Spawner::spawners(world).size() - before, c.serves ? 1u : 0u)
            << "level " << c.levelIndex + 1 << " levels \"" << c.levels << "\" grade " << c.difficulty;
    }
    EXPECT_EQ(Spawner::LevelTag(0), "01");
    EXPECT_EQ(Spawner::LevelTag(9), "10");
}

TEST_F(SpawnerTest, WavesComeOnTimeAndTheSpawnerLeavesAfterTheLast) {
    auto& s = Make(0, "", 0);
    // The second wave is timed from the last object of the first: copies at 2, 2.5 and 3 seconds,
    // then 3 + 4 = 7, 7.5 and 8.
    s.delay = 2, s.objects = 3, s.time = 0.5f, s.waves = 2, s.nextWaveDelay = 4;
    s.OnCreate();  // the timings were authored after creation here; it stays listed once
    ASSERT_EQ(Spawner::spawners(world).size(), 1u);
    std::vector<int64_t> copies;
    int64_t left = 0;
    // Frames of 1/64 s keep the sums exact, so "one frame after the exact time" is exact too.
    for (int frame = 1; frame <= 9 * 64 && !left; ++frame) {
        size_t before = 0;
        world.ForEachObject([&](engine::SceneObject& o) { before += o.name() == "Rock(Clone)"; });
        world.Step(1.0 / 64);
        size_t after = 0;
        world.ForEachObject([&](engine::SceneObject& o) { after += o.name() == "Rock(Clone)"; });
        if (after > before) copies.push_back(world.clock().frame);
        if (Spawner::spawners(world).empty()) left = world.clock().frame;
    }
    // One frame after each exact time: 2, 2.5, 3, 7, 7.5 and 8 seconds (frames 128, 160, 192,
    // 448, 480, 512 at 64 a second, each dropped overshoot delaying the rest by a frame).
    EXPECT_EQ(copies, (std::vector<int64_t>{129, 162, 195, 452, 485, 518}));
    // The spawner goes one frame after its last copy, inside the loop's limit of 9 * 64 = 576
    // frames.
    EXPECT_EQ(left, 519);
}

TEST_F(SpawnerTest, EdgePlacementTouchesTheViewFromOutside) {
    auto& s = Make(0, "", 0);
    for (int i = 0; i < 40; ++i) {
        auto& o = world.CreateObject("Thing");
        s.SetPosition(&o);
        engine::Vec3 p = o.position();
        // Thing has no components and so no extent, which puts its centre on the edge itself.
        // Either pair of edges is accepted, and nothing here requires all four sides to turn up.
        bool onVertical = std::abs(std::abs(p.x) - s.screenBounds.size.x / 2) < 1e-4f;
        bool onHorizontal = std::abs(std::abs(p.y) - s.screenBounds.size.y / 2) < 1e-4f;
        EXPECT_TRUE(onVertical || onHorizontal) << p.x << "," << p.y;
    }
}

TEST_F(SpawnerTest, TheBossOfTheLevelGroupComesOnceTheSpawnersAreGone) {
    // Index 11 is level 12. Eight bosses over forty levels make groups of five, and 11 / 5 = 2
    // picks Boss 2.
    world.preferences().SetInteger("levelIndex", 11);
    auto& holder = world.CreateObject("Bosses");
    auto& bosses = holder.Add<BossesInstantiater>();
    for (int i = 0; i < 8; ++i) {
        auto& boss = world.CreateObject("Boss " + std::to_string(i));
        boss.SetActivated(false);
        bosses.bosses.emplace_back(&boss);
    }
    auto& s = Make(11, "", 0);
    s.waves = 0;
    world.Step(kFrame);  // the spawner with nothing to do removes itself at the end of this frame
    testing_support::LogCapture log;
    world.Step(kFrame);
    // The message reads the first logged line, which gtest evaluates only when the check fails,
    // and then there is one.
    EXPECT_TRUE(log.lines.empty()) << "a boss arrives without a word in the log: " << log.lines.front();
    engine::SceneObject* boss = world.FindPath("/Boss 2(Clone)");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->position(), (engine::Vec3{0, 11, 0}));
    // The component takes itself off its holder, so later frames without spawners cannot bring a
    // second boss.
    EXPECT_EQ(holder.Get<BossesInstantiater>(), nullptr) << "it acts once";
}

}  // namespace
