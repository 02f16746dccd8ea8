/*
 * Plays the real executable headless from its command line and judges it by what it leaves behind:
 * exit code, state dump, log or screenshot. A test sets up a scratch folder with stored
 * preferences or scripted input, lets `RunGame` play there, then usually reads the state through
 * `Dump` and looks up one object's component with `Component`. Preferences live in that folder, so
 * they have to be written before the run, and a second run in the same folder starts from what the
 * first one stored. Comparisons between two moments of play rely on equal seeds and input giving
 * equal play.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/level_run.h"
#include "tests/support/temp_assets.h"

namespace {

// Runs the real executable headless in a scratch folder; returns its exit code.
int RunGame(const testing_support::TempAssets& scratch, const std::string& arguments) {
    // The line goes through a shell, so an argument with spaces in it, such as an object's path,
    // needs its own quotes. The log is replaced on each run and holds only the latest.
    std::string command = std::string(STARWRAP_EXE) + " --headless --prefs " + (scratch.root() / "prefs.json").string() +
                          " " + arguments + " > " + (scratch.root() / "log.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    // A process that did not exit normally gives -1, which no test expects, so a crash cannot pass
    // for an ordinary failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Works only after a run whose `--dump` named this same file; parsing throws when the file is
// missing or cut short.
nlohmann::json Dump(const testing_support::TempAssets& scratch) {
    std::ifstream in(scratch.root() / "state.json");
    return nlohmann::json::parse(in);
}

// The first component of that type on the object at that path, or null. The pointer leads into
// `state`, so it is good only as long as the caller keeps the state alive and unchanged.
const nlohmann::json* Component(const nlohmann::json& state, const std::string& path, const std::string& type) {
    for (auto& object : state["objects"])
        if (object["path"] == path)
            for (auto& component : object["components"])
                if (component["type"] == type) return &component;
    return nullptr;
}

TEST(GameRunTest, TheShowcaseScreenshotShowsItsSprites) {
    testing_support::TempAssets scratch;
    auto shot = scratch.root() / "shot.png";
    ASSERT_EQ(RunGame(scratch, "--scene showcase --frames 120 --screenshot " + shot.string()), 0);
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // In this format the bytes lie in memory as red, green, blue, alpha on every machine, which is
    // what the four-byte steps in `pixel` count on. The conversion makes a copy, so the loaded
    // surface can go at once.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(image->w, 1280);
    ASSERT_EQ(image->h, 720);
    auto pixel = [image](int x, int yFromTop) {
        auto* p = static_cast<Uint8*>(image->pixels) + yFromTop * image->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The planet sways about (-4.5, 1.5): after two seconds it is 0.26 units up, so its
    // centre lands at (316, 233) at 72 pixels a unit; it is warm, the space round it is not.
    auto planet = pixel(316, 233);
    // The spot follows from the 1280 by 720 picture: 640 - 4.5 * 72 = 316 across, and 360 - 1.76 *
    // 72 = 233 down, as rows count downwards while the world's y counts up.
    EXPECT_GT(planet[0], 150);
    EXPECT_GT(planet[0], planet[2] + 40);
    auto space = pixel(640, 690);
    EXPECT_LT(space[0] + space[1] + space[2], 200);
    // The play button's plate is light blue at the bottom left.
    auto button = pixel(120, 634);
    EXPECT_GT(button[2], 200);
    SDL_FreeSurface(image);
}

TEST(GameRunTest, ThrustHeldThroughTheArenaReachesTopSpeed) {
    testing_support::TempAssets scratch;
    // The key goes down at frame 95 and is never let go, so the ship thrusts for the remaining 805
    // frames, over 13 seconds.
    scratch.Write("fly.txt", "95 key-down Up\n");
    ASSERT_EQ(RunGame(scratch, "--scene arena --seed 1 --frames 900 --input " + (scratch.root() / "fly.txt").string() +
                               " --dump " + (scratch.root() / "state.json").string()),
              0);
    auto state = Dump(scratch);
    // The arena scene has the kit at its root; in a level the same ship is found under "/Level
    // Kit".
    const nlohmann::json* player = Component(state, "/Arena Kit/Player Ship", "Player");
    ASSERT_NE(player, nullptr);
    auto speed = (*player)["speed"];
    // The length of the speed is what is capped, so the check holds whichever way the ship points.
    float length = std::hypot(speed[0].get<float>(), speed[1].get<float>());
    EXPECT_NEAR(length, 10.07f, 0.02f);
}

using testing_support::Autopilot;

// Runs a level under the autopilot for `frames`, dumping the state at the end.
int RunAutopilot(const testing_support::TempAssets& scratch, int level, int seed, int frames) {
    // This autopilot is a text of scripted input, the same whatever happens on the board, so a
    // level and a seed settle how the run goes.
    scratch.Write("autopilot.txt", Autopilot());
    return RunGame(scratch, "--level " + std::to_string(level) + " --seed " + std::to_string(seed) + " --frames " +
                                std::to_string(frames) + " --input " + (scratch.root() / "autopilot.txt").string() +
                                " --dump " + (scratch.root() / "state.json").string());
}

int Count(const std::string& log, const std::string& part) {
    int count = 0;
    // Searching on from one character past the last match also counts matches that overlap.
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++count;
    return count;
}

TEST(GameRunTest, EachLevelRunsToItsEndUnderAnAutopilot) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        testing_support::TempAssets scratch;
        // 6000 frames are 100 seconds of play, within which the level must be decided one way or
        // the other.
        ASSERT_EQ(RunAutopilot(scratch, level, 3, 6000), 0);
        auto state = Dump(scratch);
        // The stored index counts from 0, so level 1 is stored as 0; any other value than `level -
        // 1` means the game has moved on.
        bool next = state["preferences"]["levelIndex"] != level - 1;
        const nlohmann::json* game = Component(state, "/Level Kit/Game", "Game");
        ASSERT_NE(game, nullptr);
        // The state -1 counts as a loss only while the index still names this level.
        bool lost = (*game)["runtime"]["gameState"] == -1 && !next;
        EXPECT_TRUE(next || lost) << "neither the next level nor the ship lost: " << state["statics"].dump();
    }
}

TEST(GameRunTest, AMinuteOfTheFirstLevelScoresBreaksRocksAndNeverRunsAPoolDry) {
    testing_support::TempAssets scratch;
    ASSERT_EQ(RunAutopilot(scratch, 1, 5, 3600), 0);
    auto state = Dump(scratch);
    std::ifstream in(scratch.root() / "log.txt");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both searches are for complaints about object pools, one that ran out and one asked for by
    // an unknown id.
    EXPECT_EQ(Count(log, "exhausted"), 0) << log;
    EXPECT_EQ(Count(log, "no pool has the id"), 0) << log;
    const nlohmann::json* player = Component(state, "/Level Kit/Arena Kit/Player Ship", "Player");
    // The minute can end in two ways: still in the level, where the ship must have scored, or past
    // it, where the index 1 stands for level 2.
    if (state["scenes"] == nlohmann::json::array({"Level 1"})) {
        ASSERT_NE(player, nullptr);
        EXPECT_GT((*player)["collisionData"]["score"].get<int>(), 0);
    } else {
        EXPECT_EQ(state["preferences"]["levelIndex"], 1) << "or the level was won within the minute";
    }
}

TEST(GameRunTest, AWeaponCollectedInTheFirstLevelRunsOutAfterItsTenSeconds) {
    // Under this autopilot the ship flies into a freed Extra Firepower about 18 seconds in.
    auto weapon = [](int frames) {
        testing_support::TempAssets scratch;
        EXPECT_EQ(RunAutopilot(scratch, 1, 5, frames), 0);
        auto state = Dump(scratch);
        EXPECT_EQ(state["scenes"], nlohmann::json::array({"Level 1"}));
        const nlohmann::json* player = Component(state, "/Level Kit/Arena Kit/Player Ship", "Player");
        // A fatal assertion cannot be used in a function that returns a value, so a missing ship
        // is reported here and an empty object is handed back. What is returned is a copy, since
        // `state` ends with the call.
        EXPECT_NE(player, nullptr);
        return player ? *player : nlohmann::json::object();
    };
    // Both runs start from the beginning with the same seed and input, so the second passes
    // through the first. Frame 1200 is 20 seconds in, about two after the pickup; frame 1800 is 30
    // seconds in, past the weapon's end at about 28.
    auto running = weapon(1200);
    EXPECT_EQ(running["runtime"]["weaponType"], 1);
    EXPECT_GT(running["runtime"]["weaponTimer"].get<float>(), 0);
    auto after = weapon(1800);
    EXPECT_EQ(after["runtime"]["weaponType"], 0) << "ten seconds on, the cannons are gone";
    EXPECT_GT(after["collisionData"]["score"].get<int>(), 0);
}

TEST(GameRunTest, ANukeFromAStockOfTwoClearsTheBoardAndLeavesOne) {
    // Ten seconds in, rocks are on the board and no spawner is about to add more.
    auto run = [](int frames) {
        // A new folder for each call puts the stock back to two, so the second run does not start
        // from what the first one saved.
        testing_support::TempAssets scratch;
        scratch.Write("prefs.json", R"({"nukes5": 2})");
        scratch.Write("nuke.txt", "600 key-down Space\n601 key-up Space\n");
        EXPECT_EQ(RunGame(scratch, "--level 1 --seed 2 --frames " + std::to_string(frames) + " --input " +
                                       (scratch.root() / "nuke.txt").string() + " --dump " +
                                       (scratch.root() / "state.json").string()),
                  0);
        return Dump(scratch);
    };
    // Stops one frame before the key goes down, to show that there were rocks for the nuke to
    // clear.
    auto before = run(599);
    EXPECT_GT(before["statics"]["Asteroid.asteroids"].get<int>(), 0);
    auto after = run(602);
    EXPECT_EQ(after["preferences"]["nukes5"], 1);
    EXPECT_EQ(after["statics"]["Asteroid.asteroids"], 0);
    EXPECT_EQ(after["statics"]["Alien.aliens"], 0);
    // Bullets that are in the dump but not active in the scene are not in flight, so only the
    // active ones are counted.
    int flying = 0;
    for (auto& object : after["objects"])
        flying += object["name"].get<std::string>().starts_with("Alien Bullet") && object["activeInScene"] == true;
    EXPECT_EQ(flying, 0);
}

TEST(GameRunTest, AStaleStoredLevelIsReplacedByTheLevelPlayed) {
    testing_support::TempAssets scratch;
    // The index 45 lies beyond the game's 40 levels, whose indices run from 0 to 39.
    scratch.Write("prefs.json", R"({"levelIndex": 45, "levelsUnlocked": 3})");
    scratch.Write("play.txt", "2 click /Home Canvas/Play\n");
    // With no scene or level named the game opens on the home screen, where the click at frame 2
    // presses Play; the rest of the 70 frames gives the level time to load.
    ASSERT_EQ(RunGame(scratch, "--frames 70 --input " + (scratch.root() / "play.txt").string() + " --dump " +
                                   (scratch.root() / "state.json").string()),
              0);
    auto state = Dump(scratch);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"Level 1"}));
    EXPECT_EQ(state["preferences"]["levelIndex"], 0);
}

TEST(GameRunTest, ALevelStartedDirectlyUnlocksNothingOnReplayNorOnTheLevelsItLeadsTo) {
    // One way of leaving a level that was started directly: the input that does it and the scene
    // the run must end in.
    struct Case {
        const char* how;
        std::string input;
        const char* scene;
    };
    // The replay button sits on the pause panel, so the pause comes first and the click on the
    // panel ten frames later.
    const std::string pause = "100 click /Pause Interface(Clone)/Pause Button\n";
    for (const Case& c : {Case{"replayed", pause + "110 click /Pause Interface(Clone)/Pause Panel/Frame/Replay\n", "Level 12"},
                          Case{"finished", "100 key-down K\n", "Level 13"}}) {
        testing_support::TempAssets scratch;
        scratch.Write("input.txt", c.input);
        // The K of the second case finishes the level only with the debug keys switched on, which
        // `--set` does for both cases.
        ASSERT_EQ(RunGame(scratch, "--level 12 --frames 200 --set '/Level Kit/Game:Game.debugKeys=true' --input " +
                                       (scratch.root() / "input.txt").string() + " --dump " +
                                       (scratch.root() / "state.json").string()),
                  0);
        auto state = Dump(scratch);
        EXPECT_EQ(state["scenes"], nlohmann::json::array({c.scene})) << c.how;
        // The key must be missing altogether, as the scratch folder began without stored
        // preferences and neither way out may add it.
        EXPECT_FALSE(state["preferences"].contains("levelsUnlocked")) << c.how << ": " << state["preferences"];
    }
}

TEST(GameRunTest, TheOnScreenNukeButtonSpendsOneFromTheStock) {
    testing_support::TempAssets scratch;
    scratch.Write("prefs.json", R"({"nukes5": 2})");
    // Pressed after the intro, through the interface like a finger would.
    scratch.Write("touch.txt", "100 click /Arena Kit/Player Controls/Nuke Button\n");
    ASSERT_EQ(RunGame(scratch, "--scene arena --frames 110 --input " + (scratch.root() / "touch.txt").string() +
                                   " --dump " + (scratch.root() / "state.json").string()),
              0);
    auto state = Dump(scratch);
    // The stock is checked twice, as the stored number and as the text the player sees, since
    // either could change without the other.
    EXPECT_EQ(state["preferences"]["nukes5"], 1);
    const nlohmann::json* counter = Component(state, "/Arena Kit/Player Controls/Nuke Counter/Count", "InterfaceText");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["text"], "1");
}

TEST(GameRunTest, SetMakesTheShipInvincibleAndTheFirstBossFallsToIt) {
    testing_support::TempAssets scratch;
    // No input is given, so nobody steers the ship; being invincible is what lets it last the 25
    // seconds in which the boss must fall.
    ASSERT_EQ(RunGame(scratch, "--scene \"Boss 1\" --seed 4 --frames 1500 --set "
                               "'/Arena Kit/Player Ship:Player.collisionData.invincible=true' --dump " +
                                   (scratch.root() / "state.json").string()),
              0);
    auto state = Dump(scratch);
    EXPECT_EQ(state["statics"]["Boss.bosses"], 0);
    const nlohmann::json* player = Component(state, "/Arena Kit/Player Ship", "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE((*player)["collisionData"]["invincible"].get<bool>());
    EXPECT_GE((*player)["collisionData"]["score"].get<int>(), 1000) << "the boss's points";
    // A field that does not exist stops the run before it starts, naming the field.
    EXPECT_EQ(RunGame(scratch, "--scene arena --frames 1 --set '/Arena Kit/Player Ship:Player.collisionData.invincibl=1'"), 1);
    // By now the log is that of the second run, the one with the misspelt field, because each run
    // writes it anew.
    std::ifstream log(scratch.root() / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("unknown field \"invincibl\""), std::string::npos) << text;
}

}  // namespace
