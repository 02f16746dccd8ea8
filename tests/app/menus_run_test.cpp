#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/temp_assets.h"

namespace {

// Runs the real executable headless in a scratch folder, with its preferences there, and
// returns the dump it writes at exit.
nlohmann::json RunAndDump(const testing_support::TempAssets& scratch, const std::string& arguments,
                          const std::string& input = "") {
    std::string inputFlag;
    // With no script the flag is left out altogether, so the run gets no --input argument.
    if (!input.empty()) inputFlag = " --input " + scratch.Write("input.txt", input).string();
    // The seed stays the same for every call: the pause test compares positions from separate
    // processes, which only agree if both play the same game.
    std::string command = std::string(STARWRAP_EXE) + " --headless --seed 7 --prefs " +
                          (scratch.root() / "prefs.json").string() + inputFlag + " --dump " +
                          (scratch.root() / "state.json").string() + " " + arguments + " > " +
                          (scratch.root() / "log.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    // The exit code is meaningful only after a normal exit, so WIFEXITED is tested first. Both
    // streams go to log.txt, where the reason for a failure can be read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(scratch.root() / "state.json");
    // Exceptions are off: a missing or malformed dump gives a discarded value here instead of
    // throwing.
    return nlohmann::json::parse(in, nullptr, false);
}

// The result points into the given state, so the caller must keep that dump in a variable for as
// long as it uses the pointer. Without a type it is the object itself, with one it is the object's
// component of that type.
const nlohmann::json* Find(const nlohmann::json& state, const std::string& path, const std::string& type = "") {
    for (auto& object : state["objects"]) {
        if (object["path"] != path) continue;
        if (type.empty()) return &object;
        // An object on the right path without the component does not end the search: a later one
        // with the same path may have it.
        for (auto& component : object["components"])
            if (component["type"] == type) return &component;
    }
    return nullptr;
}

// Every object outside the interface, with its place: what a pause must hold still.
std::multiset<std::string> Board(const nlohmann::json& state) {
    // A multiset, because several clones can share a path and even a place: each is counted, and
    // their order in the dump does not matter.
    std::multiset<std::string> board;
    for (auto& object : state["objects"]) {
        std::string path = object["path"];
        // The match is on any part of the path, so everything under "/Pause Interface(Clone)" is
        // left out. The opened panel would otherwise make a paused board differ from a running
        // one.
        if (path.find("Interface") == std::string::npos) board.insert(path + " " + object["position"].dump());
    }
    return board;
}

// Bright pixels in a box round the screen's centre of a 1280 × 720 screenshot.
int BrightPixelsAtTheCentre(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // A count of -1 also fails the caller's check for more than 300.
    if (!loaded) return -1;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which the
    // indexing by p[0] to p[2] relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int bright = 0;
    // The box is 320 × 80: columns 480 to 799 and rows 320 to 399, round the centre at 640, 360.
    for (int y = 320; y < 400; ++y)
        for (int x = 480; x < 800; ++x) {
            auto* p = static_cast<Uint8*>(image->pixels) + y * image->pitch + x * 4;
            // The condition adds 1 or 0. All three channels must be above 230, so only near-white
            // pixels count, not a bright single colour.
            bright += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    SDL_FreeSurface(image);
    return bright;
}

// Pixels that differ between two 1280 × 720 screenshots, inside and outside a box given in
// rows from the top.
struct Changed {
    int inside = 0, outside = 0;
};
// Both images must have the same size, since the loops take their bounds from the first. Alpha is
// not compared.
Changed ChangedPixels(const std::string& a, const std::string& b, SDL_Rect box) {
    Changed changed;
    SDL_Surface* loaded[2] = {IMG_Load(a.c_str()), IMG_Load(b.c_str())};
    SDL_Surface* image[2] = {};
    for (int i = 0; i < 2; ++i) {
        // With -1 in both fields the caller's two checks fail: more than 20000 inside, and exactly
        // 0 outside.
        if (!loaded[i]) return {-1, -1};
        image[i] = SDL_ConvertSurfaceFormat(loaded[i], SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded[i]);
    }
    for (int y = 0; y < image[0]->h; ++y)
        for (int x = 0; x < image[0]->w; ++x) {
            auto* p = static_cast<Uint8*>(image[0]->pixels) + y * image[0]->pitch + x * 4;
            auto* q = static_cast<Uint8*>(image[1]->pixels) + y * image[1]->pitch + x * 4;
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            SDL_Point at{x, y};
            // The rectangle is x, y, width, height and leaves out its far edges: 290 and 700 cover
            // columns 290 to 989. The conditional picks the field itself, so the increment lands
            // in one of the two counts.
            ++(SDL_PointInRect(&at, &box) ? changed.inside : changed.outside);
        }
    for (SDL_Surface* s : image) SDL_FreeSurface(s);
    return changed;
}

constexpr const char* kPauseButton = "/Pause Interface(Clone)/Pause Button";
constexpr const char* kPausePanel = "/Pause Interface(Clone)/Pause Panel/Frame";

// Taps of keys by name at their frames, each let go on the next frame.
std::string KeyTaps(std::initializer_list<std::pair<int, const char*>> taps) {
    std::string script;
    for (auto [frame, key] : taps)
        script += std::to_string(frame) + " key-down " + key + "\n" + std::to_string(frame + 1) + " key-up " + key + "\n";
    return script;
}

const nlohmann::json& Runtime(const nlohmann::json& state, const std::string& path, const std::string& type) {
    const nlohmann::json* component = Find(state, path, type);
    EXPECT_NE(component, nullptr) << path;
    static const nlohmann::json none;
    return component ? (*component)["runtime"] : none;
}

TEST(MenusRunTest, AFreshStartOpensTheHomeScreenAndItsCarouselStartsLevelOneWithItsTitle) {
    testing_support::TempAssets scratch;
    auto home = RunAndDump(scratch, "--frames 5");
    EXPECT_EQ(home["scenes"], nlohmann::json::array({"Home"}));
    EXPECT_EQ(home["preferences"]["played"], 1);
    EXPECT_EQ(home["preferences"]["nukes5"], 1);

    std::string shot = (scratch.root() / "title.png").string();
    // Entry 1 of the carousel is level index 0. The dump comes 122 frames after the click on Play,
    // while the title is still up.
    auto level = RunAndDump(scratch, "--frames 152 --screenshot " + shot,
                            "20 click /Home Canvas/Level Selector/Content/1\n30 click /Home Canvas/Play\n");
    EXPECT_EQ(level["scenes"], nlohmann::json::array({"Level 1"}));
    EXPECT_EQ(level["preferences"]["levelIndex"], 0);
    const nlohmann::json* title = Find(level, "/Pause Interface(Clone)/Messenger", "InterfaceText");
    ASSERT_NE(title, nullptr) << "the level's title is showing";
    EXPECT_EQ((*title)["text"], "LEVEL 1");
    // The dump proves only that the text is set; the pixels prove that it is drawn.
    EXPECT_GT(BrightPixelsAtTheCentre(shot), 300) << "the title can be seen";
}

TEST(MenusRunTest, PauseHoldsTheBoardResumeRunsOnAndExitFadesToTheHomeScreen) {
    testing_support::TempAssets scratch;
    std::string pause = "100 click " + std::string(kPauseButton) + "\n";
    // The click comes on frame 100, so the paused board must equal the one that 99 frames leave.
    auto before = RunAndDump(scratch, "--level 1 --frames 99");
    auto paused = RunAndDump(scratch, "--level 1 --frames 160", pause);
    EXPECT_TRUE(paused["statics"]["GameBehaviour.paused"]);
    EXPECT_EQ(Board(paused), Board(before)) << "sixty paused frames moved nothing";

    // Paused at 100, resumed at 160 and ended at 200, the game has played 100 + 40 = 140 frames,
    // the length of the straight run.
    auto straight = RunAndDump(scratch, "--level 1 --frames 140");
    auto resumed = RunAndDump(scratch, "--level 1 --frames 200",
                              pause + "160 click " + std::string(kPausePanel) + "/Resume\n");
    EXPECT_FALSE(resumed["statics"]["GameBehaviour.paused"]);
    EXPECT_EQ(Board(resumed), Board(straight)) << "the game runs on from where it stood";

    // Exit is clicked at frame 110. Fifty frames later the level is still loaded, and seventy
    // frames later the home screen has replaced it, so the scene changes between the two.
    std::string exit = pause + "110 click " + std::string(kPausePanel) + "/Exit\n";
    EXPECT_EQ(RunAndDump(scratch, "--level 1 --frames 160", exit)["scenes"], nlohmann::json::array({"Level 1"}))
        << "still fading";
    EXPECT_EQ(RunAndDump(scratch, "--level 1 --frames 180", exit)["scenes"], nlohmann::json::array({"Home"}));
}

TEST(MenusRunTest, ALostShipShowsTheGameOverPanelWithTheScoreAndReplayRestartsTheLevel) {
    testing_support::TempAssets scratch;
    // The first level with the ship's debug keys on, so that G loses the ship.
    std::ifstream shipped(std::string(STARWRAP_ASSETS) + "/scenes/Level 1.json");
    nlohmann::json scene = nlohmann::json::parse(shipped);
    scene["objects"][0] = {{"template", "Level Kit"},
                           {"set", {{"Arena Kit/Player Ship:Player", {{"debugKeys", true}}}}}};
    scratch.Scene("Lost", scene.dump());
    std::string arguments = "--scene Lost --frames ";
    std::string lose = "900 key-down G\n901 key-up G\n";
    setenv("STARWRAP_ASSETS", scratch.root().c_str(), 1);

    auto over = RunAndDump(scratch, arguments + "1140", lose);
    const nlohmann::json* panel = Find(over, "/Game Over Interface(Clone)/Game Over Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE((*panel)["activeInScene"]);
    const nlohmann::json* score = Find(over, "/Game Over Interface(Clone)/Game Over Panel/Frame/Score", "InterfaceText");
    const nlohmann::json* hud = Find(over, "/Level Kit/Arena Kit/Heads Up Display/Scoreboard", "InterfaceText");
    ASSERT_TRUE(score && hud);
    EXPECT_EQ((*score)["text"], (*hud)["text"]);
    EXPECT_NE((*score)["text"], "0") << "fifteen seconds of play scored";

    const std::string frame = "/Game Over Interface(Clone)/Game Over Panel/Frame";
    EXPECT_NE(Find(over, frame + "/Share", "GameOverShare"), nullptr);
    auto replayed = RunAndDump(scratch, arguments + "1230",
                               lose + "1145 click " + frame + "/Share\n1150 click " + frame + "/Replay\n");
    unsetenv("STARWRAP_ASSETS");
    std::ifstream log(scratch.root() / "log.txt");
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("social sharing does not work in the development environment"), std::string::npos)
        << "the share control shares (a headless run counts as the development environment)";
    EXPECT_EQ(replayed["scenes"], nlohmann::json::array({"Level 1"}));
    EXPECT_FALSE(replayed["statics"]["GameBehaviour.paused"]);

    // The keys: the ring shows on replay, two steps right reach exit, Enter leaves for home.
    setenv("STARWRAP_ASSETS", scratch.root().c_str(), 1);
    auto left = RunAndDump(scratch, arguments + "1230",
                           lose + KeyTaps({{1145, "Right"}, {1150, "Right"}, {1155, "Right"}, {1160, "Enter"}}));
    unsetenv("STARWRAP_ASSETS");
    EXPECT_EQ(left["scenes"], nlohmann::json::array({"Home"}));
}

TEST(MenusRunTest, MutesAndComfortSettingsChosenOnTheSettingsTabSurviveARestart) {
    testing_support::TempAssets scratch;
    const std::string frame = "/Settings Canvas/Frame/";
    std::string choose = "3 click /Menu/Settings\n";
    int at = 6;
    for (const char* toggle : {"Music", "Sound", "Shake", "Shake", "Flashes"})
        choose += std::to_string(at++) + " click " + frame + toggle + "\n";
    auto chosen = RunAndDump(scratch, "--frames 15", choose);
    for (const char* key : {"musicMuted", "soundMuted", "flashes"}) EXPECT_EQ(chosen["preferences"][key], 1) << key;
    EXPECT_EQ(chosen["preferences"]["screenShake"], 2);

    auto relaunched = RunAndDump(scratch, "--frames 5", "3 click /Menu/Settings\n");
    EXPECT_TRUE(relaunched["statics"]["MusicPlayer.mute"]);
    EXPECT_TRUE(relaunched["statics"]["AudioChannels"]["mute"]);
    EXPECT_TRUE((*Find(relaunched, "/Music", "AudioSource"))["mute"]) << "the home screen's music stays silent";
    EXPECT_EQ((*Find(relaunched, frame + "Shake", "RotatorUI"))["state"], 2);
    EXPECT_EQ((*Find(relaunched, frame + "Shake Word", "InterfaceText"))["text"], "OFF");
    EXPECT_EQ((*Find(relaunched, frame + "Flashes Word", "InterfaceText"))["text"], "REDUCED");
    EXPECT_EQ((*Find(relaunched, frame + "Music", "RotatorUI"))["state"], 1);

    auto level = RunAndDump(scratch, "--level 1 --frames 5");
    EXPECT_EQ(level["statics"]["PlayerSettings"], (nlohmann::json{{"shake", 2}, {"flashes", 1}}))
        << "a level started straight away reads them too";
    EXPECT_TRUE(level["statics"]["MusicPlayer.mute"]);
}

TEST(MenusRunTest, TheInformationTabOpensOnAClickAndADragScrollsItsPageInsideThePanelOnly) {
    testing_support::TempAssets scratch;
    // The screenshot script's own input: the tab clicked at frame 3, the drag from frame 10.
    std::ifstream script(std::string(STARWRAP_ASSETS) + "/../tools/screenshots/info_drag.txt");
    std::string input((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(input.empty());
    const std::string page = "/Info Canvas/Frame/How To Play Page";
    std::string before = (scratch.root() / "before.png").string(), after = (scratch.root() / "after.png").string();
    // The same script serves both runs. Stopping at frame 9 falls between the click at 3 and the
    // drag from 10, which gives the open but unscrolled page.
    auto opened = RunAndDump(scratch, "--frames 9 --screenshot " + before, input);
    // The tabs show in the Canvas component's enabled flag, the pages within a tab in whether
    // their object is active, so the two checks read different fields.
    EXPECT_TRUE((*Find(opened, "/Info Canvas", "Canvas"))["enabled"]);
    EXPECT_FALSE((*Find(opened, "/Home Canvas", "Canvas"))["enabled"]);
    for (const char* hidden : {"/Info Canvas/Frame/Credits Page", "/Info Canvas/Frame/Links Page"})
        EXPECT_FALSE((*Find(opened, hidden))["activeInScene"]) << hidden;
    // At rest the content sits at the same height as its page, so this one value is the starting
    // point for measuring the scroll.
    const double rest = (*Find(opened, page))["position"][1];
    EXPECT_DOUBLE_EQ((*Find(opened, page + "/Content"))["position"][1].get<double>(), rest) << "not scrolled yet";

    auto dragged = RunAndDump(scratch, "--frames 90 --screenshot " + after, input);
    EXPECT_GT((*Find(dragged, page + "/Content"))["position"][1].get<double>(), rest + 200);
    // The box: 700 × 344 at 290..990 across, rows 208..552 from the top.
    Changed changed = ChangedPixels(before, after, {290, 208, 700, 344});
    EXPECT_GT(changed.inside, 20000) << "the page moved";
    EXPECT_EQ(changed.outside, 0) << "nothing of it shows outside its window";
}

// The keyboard alone: the arrows walk the focus from the carousel down to the tabs, Enter
// opens the settings tab, Space mutes the sound there, and back on the home tab the arrows
// find the play button, which starts level 1.
TEST(MenusRunTest, AFreshStartReachesLevelOneByTheKeyboardAlone) {
    testing_support::TempAssets scratch;
    const std::string keys = KeyTaps({{20, "Down"},     // the ring shows, on the carousel
                                      {30, "Down"},     // the play button
                                      {40, "Down"},     // the settings tab below it
                                      {50, "Enter"},    // opens the settings tab
                                      {60, "Up"},       // its nearest toggle: sound
                                      {70, "Space"},    // muted
                                      {80, "Down"},     // back on the settings tab
                                      {90, "Left"},     // the home tab
                                      {100, "Enter"},   // the home screen again
                                      {110, "Up"},      // the carousel's left arrow
                                      {120, "Right"},   // the play button
                                      {130, "Enter"}});
    auto settings = RunAndDump(scratch, "--frames 75", keys);
    EXPECT_TRUE((*Find(settings, "/Settings Canvas", "Canvas"))["enabled"]);
    EXPECT_EQ((*Find(settings, "/Settings Canvas/Frame/Sound", "RotatorUI"))["state"], 1);
    EXPECT_TRUE(settings["statics"]["AudioChannels"]["mute"]);
    auto level = RunAndDump(scratch, "--frames 260", keys);
    EXPECT_EQ(level["scenes"], nlohmann::json::array({"Level 1"}));
}

// The information pages by keys: from the page switches the focus goes down onto the page,
// which scrolls a step an arrow until its end; on the links page it walks the links, the page
// gliding to show each one.
TEST(MenusRunTest, TheKeysReadTheInformationPagesAndWalkTheirLinks) {
    testing_support::TempAssets scratch;
    const std::string page = "/Info Canvas/Frame/How To Play Page";
    std::string keys = "3 click /Menu/Info\n" + KeyTaps({{10, "Up"},     // shows the ring on the info tab
                                                          {20, "Up"},     // the how-to-play switch
                                                          {30, "Down"},   // the page
                                                          {40, "Down"},   // a step down the page
                                                          {50, "Down"}}); // another
    auto read = RunAndDump(scratch, "--frames 80", keys);
    EXPECT_GT((*Find(read, page + "/Content"))["position"][1].get<double>(),
              (*Find(read, page))["position"][1].get<double>() + 200) << "two steps down";

    // Twelve links: the switch down to the first, eleven more to the last, past the window's
    // edge and the section headings between them.
    std::string links = "3 click /Menu/Info\n5 click /Info Canvas/Frame/Links\n" +
                        KeyTaps({{10, "Up"}, {20, "Up"}, {30, "Right"}, {40, "Right"}});  // the links switch
    for (int i = 0; i < 12; ++i) links += KeyTaps({{50 + 10 * i, "Down"}});
    auto walked = RunAndDump(scratch, "--frames 220", links);
    const std::string box = "/Info Canvas/Frame/Links Page";
    const nlohmann::json* last = Find(walked, box + "/Content/Vorbis");
    ASSERT_NE(last, nullptr);
    // The box is 344 high; a link's rectangle 88.
    EXPECT_LE(std::abs((*last)["position"][1].get<double>() - (*Find(walked, box))["position"][1].get<double>()), 172 - 44)
        << "the page glided to show its last link whole";
}

// The carousel's ends: with three levels unlocked, a controller's right shoulder moves on to
// level 3 and no further, and each arrow looks locked at its end; a locked level tapped
// shakes its lock; a swipe carries the strip and lands on the level it was flung to, not on
// the button under the finger at the release.
TEST(MenusRunTest, TheCarouselStopsAtItsEndsShakesALockedLevelAndFollowsASwipe) {
    testing_support::TempAssets scratch;
    scratch.Write("prefs.json", R"({"played": 1, "levelsUnlocked": 3, "nukes5": 1})");
    const std::string selector = "/Home Canvas/Level Selector";
    auto arrows = [&](const nlohmann::json& state) {
        return std::pair{(*Find(state, "/Home Canvas/Left", "Button"))["interactable"].get<bool>(),
                         (*Find(state, "/Home Canvas/Right", "Button"))["interactable"].get<bool>()};
    };
    auto start = RunAndDump(scratch, "--frames 10");
    EXPECT_EQ(Runtime(start, selector, "LevelSelector")["_level"], 0);
    EXPECT_EQ(arrows(start), std::pair(false, true));
    auto end = RunAndDump(scratch, "--frames 60", KeyTaps({{10, "ShoulderRight"}, {20, "ShoulderRight"}, {30, "ShoulderRight"}}));
    EXPECT_EQ(Runtime(end, selector, "LevelSelector")["_level"], 2);
    EXPECT_EQ(arrows(end), std::pair(true, false));

    const std::string lock = selector + "/Content/4/Lock";
    auto still = RunAndDump(scratch, "--frames 14");
    auto shaking = RunAndDump(scratch, "--frames 14", "10 click " + selector + "/Content/4\n");
    EXPECT_GT(Runtime(shaking, selector + "/Content/4", "LevelSelectorButton")["_shake"].get<double>(), 0);
    EXPECT_NE((*Find(shaking, lock))["position"], (*Find(still, lock))["position"]) << "the lock moves";
    auto settled = RunAndDump(scratch, "--frames 60", "10 click " + selector + "/Content/4\n");
    EXPECT_EQ((*Find(settled, lock))["position"], (*Find(still, lock))["position"]) << "and comes to rest";

    // The strip's centre is at (640, 336); neighbouring buttons 168 pixels apart. The finger
    // starts on level 1 and carries it two places left.
    std::string swipe = "10 pointer-down 640 336\n";
    for (int i = 1; i <= 8; ++i) swipe += std::to_string(10 + i) + " pointer-move " + std::to_string(640 - 42 * i) + " 336\n";
    swipe += "19 pointer-up 304 336\n";
    auto swiped = RunAndDump(scratch, "--frames 80", swipe);
    EXPECT_EQ(Runtime(swiped, selector, "LevelSelector")["_level"], 2);
    EXPECT_NEAR((*Find(swiped, selector + "/Content"))["position"][0].get<double>(), 640 - 2 * 168, 8)
        << "the strip glides to the level it was flung to";
    // A drag that starts and ends on locked level 4 is no tap on it: nothing shakes.
    auto fromLocked = RunAndDump(scratch, "--frames 20",
                                 "10 pointer-down 1144 336\n12 pointer-move 1044 336\n14 pointer-move 944 336\n16 pointer-up 944 336\n");
    EXPECT_EQ(Runtime(fromLocked, selector + "/Content/4", "LevelSelectorButton")["_shake"], 0);
    EXPECT_EQ(Runtime(fromLocked, selector, "LevelSelector")["_level"], 1);
    // A short slide is still a tap: the level under the finger is chosen.
    auto tapped = RunAndDump(scratch, "--frames 40", "10 pointer-down 808 336\n12 pointer-move 803 336\n14 pointer-up 803 336\n");
    EXPECT_EQ(Runtime(tapped, selector, "LevelSelector")["_level"], 1);
}

}  // namespace
