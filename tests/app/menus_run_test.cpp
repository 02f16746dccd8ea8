#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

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
    if (!input.empty()) inputFlag = " --input " + scratch.Write("input.txt", input).string();
    std::string command = std::string(STARWRAP_EXE) + " --headless --seed 7 --prefs " +
                          (scratch.root() / "prefs.json").string() + inputFlag + " --dump " +
                          (scratch.root() / "state.json").string() + " " + arguments + " > " +
                          (scratch.root() / "log.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(scratch.root() / "state.json");
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* Find(const nlohmann::json& state, const std::string& path, const std::string& type = "") {
    for (auto& object : state["objects"]) {
        if (object["path"] != path) continue;
        if (type.empty()) return &object;
        for (auto& component : object["components"])
            if (component["type"] == type) return &component;
    }
    return nullptr;
}

// Every object outside the interface, with its place: what a pause must hold still.
std::multiset<std::string> Board(const nlohmann::json& state) {
    std::multiset<std::string> board;
    for (auto& object : state["objects"]) {
        std::string path = object["path"];
        if (path.find("Interface") == std::string::npos) board.insert(path + " " + object["position"].dump());
    }
    return board;
}

// Bright pixels in a box round the screen's centre of a 1280 × 720 screenshot.
int BrightPixelsAtTheCentre(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int bright = 0;
    for (int y = 320; y < 400; ++y)
        for (int x = 480; x < 800; ++x) {
            auto* p = static_cast<Uint8*>(image->pixels) + y * image->pitch + x * 4;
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
Changed ChangedPixels(const std::string& a, const std::string& b, SDL_Rect box) {
    Changed changed;
    SDL_Surface* loaded[2] = {IMG_Load(a.c_str()), IMG_Load(b.c_str())};
    SDL_Surface* image[2] = {};
    for (int i = 0; i < 2; ++i) {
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
            ++(SDL_PointInRect(&at, &box) ? changed.inside : changed.outside);
        }
    for (SDL_Surface* s : image) SDL_FreeSurface(s);
    return changed;
}

constexpr const char* kPauseButton = "/Pause Interface(Clone)/Pause Button";
constexpr const char* kPausePanel = "/Pause Interface(Clone)/Pause Panel/Frame";

TEST(MenusRunTest, AFreshStartOpensTheHomeScreenAndItsCarouselStartsLevelOneWithItsTitle) {
    testing_support::TempAssets scratch;
    auto home = RunAndDump(scratch, "--frames 5");
    EXPECT_EQ(home["scenes"], nlohmann::json::array({"Home"}));
    EXPECT_EQ(home["preferences"]["played"], 1);
    EXPECT_EQ(home["preferences"]["nukes5"], 1);

    std::string shot = (scratch.root() / "title.png").string();
    auto level = RunAndDump(scratch, "--frames 152 --screenshot " + shot,
                            "20 click /Home Canvas/Level Selector/Content/1\n30 click /Home Canvas/Play\n");
    EXPECT_EQ(level["scenes"], nlohmann::json::array({"Level 1"}));
    EXPECT_EQ(level["preferences"]["levelIndex"], 0);
    const nlohmann::json* title = Find(level, "/Pause Interface(Clone)/Messenger", "InterfaceText");
    ASSERT_NE(title, nullptr) << "the level's title is showing";
    EXPECT_EQ((*title)["text"], "LEVEL 1");
    EXPECT_GT(BrightPixelsAtTheCentre(shot), 300) << "the title can be seen";
}

TEST(MenusRunTest, PauseHoldsTheBoardResumeRunsOnAndExitFadesToTheHomeScreen) {
    testing_support::TempAssets scratch;
    std::string pause = "100 click " + std::string(kPauseButton) + "\n";
    auto before = RunAndDump(scratch, "--level 1 --frames 99");
    auto paused = RunAndDump(scratch, "--level 1 --frames 160", pause);
    EXPECT_TRUE(paused["statics"]["GameBehaviour.paused"]);
    EXPECT_EQ(Board(paused), Board(before)) << "sixty paused frames moved nothing";

    auto straight = RunAndDump(scratch, "--level 1 --frames 140");
    auto resumed = RunAndDump(scratch, "--level 1 --frames 200",
                              pause + "160 click " + std::string(kPausePanel) + "/Resume\n");
    EXPECT_FALSE(resumed["statics"]["GameBehaviour.paused"]);
    EXPECT_EQ(Board(resumed), Board(straight)) << "the game runs on from where it stood";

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
    auto opened = RunAndDump(scratch, "--frames 9 --screenshot " + before, input);
    EXPECT_TRUE((*Find(opened, "/Info Canvas", "Canvas"))["enabled"]);
    EXPECT_FALSE((*Find(opened, "/Home Canvas", "Canvas"))["enabled"]);
    for (const char* hidden : {"/Info Canvas/Frame/Credits Page", "/Info Canvas/Frame/Links Page"})
        EXPECT_FALSE((*Find(opened, hidden))["activeInScene"]) << hidden;
    const double rest = (*Find(opened, page))["position"][1];
    EXPECT_DOUBLE_EQ((*Find(opened, page + "/Content"))["position"][1].get<double>(), rest) << "not scrolled yet";

    auto dragged = RunAndDump(scratch, "--frames 90 --screenshot " + after, input);
    EXPECT_GT((*Find(dragged, page + "/Content"))["position"][1].get<double>(), rest + 200);
    // The box: 700 × 344 at 290..990 across, rows 208..552 from the top.
    Changed changed = ChangedPixels(before, after, {290, 208, 700, 344});
    EXPECT_GT(changed.inside, 20000) << "the page moved";
    EXPECT_EQ(changed.outside, 0) << "nothing of it shows outside its window";
}

}  // namespace
