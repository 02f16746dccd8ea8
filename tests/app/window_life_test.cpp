// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed game on a private X server: keys, a close request, SIGTERM, a destroyed window,
// a lost connection and the idle sleep, each seen from outside as a player's desktop would
// cause it. Skipped with a message when Xvfb is missing.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_assets.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.available()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps --tests installs it)";
    }
    // The game in a window on the private display, its per-user data in the scratch folder.
    std::unique_ptr<ChildProcess> StartGame(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {STARWRAP_EXE, "--prefs", prefs().string()});
        return std::make_unique<ChildProcess>(
            arguments, log(),
            std::vector<std::string>{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                                     "XDG_DATA_HOME=" + (scratch.root() / "data").string(),
                                     "XDG_CACHE_HOME=" + (scratch.root() / "cache").string(),
                                     "LSAN_OPTIONS=suppressions=" STARWRAP_SOURCE_DIR "/tests/support/system_libraries.lsan"});
    }
    Window GameWindow() const { return display.WaitForWindow("Starwrap", 30s); }
    std::filesystem::path prefs() const { return scratch.root() / "prefs.json"; }
    std::filesystem::path log() const { return scratch.root() / "game.log"; }

    testing_support::TempAssets scratch;
    testing_support::XvfbDisplay display{scratch.root()};
};

// F11 reaches the host, not the game: the window goes fullscreen and the store keeps it, and
// the sprites are rasterised again for the larger view (1080 lines: one and a half times);
// the close request then ends the run as the player expects, with the store saved.
TEST_F(WindowLifeTest, F11TogglesFullscreenAndTheCloseRequestEndsTheRun) {
    auto game = StartGame({"--window", "800x500"});
    const Window window = GameWindow();
    ASSERT_NE(window, 0u) << Contents(log());
    std::this_thread::sleep_for(500ms);
    display.PressKey(window, XK_F11);
    std::this_thread::sleep_for(1000ms);
    display.RequestClose(window);
    EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
    const std::string stored = Contents(prefs());
    EXPECT_NE(stored.find("\"windowFullscreen\": 1"), std::string::npos) << stored;
    int atTheWindowsScale = 0, atFullscreenScale = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.root() / "cache/starwrap/sprites")) {
        atTheWindowsScale += entry.path().string().ends_with("-x100.raster");
        atFullscreenScale += entry.path().string().ends_with("-x150.raster");
    }
    EXPECT_GT(atTheWindowsScale, 10);
    EXPECT_GT(atFullscreenScale, 10);
}

// A scripted run still honours the desktop: SIGTERM ends it cleanly, with the store saved.
TEST_F(WindowLifeTest, SigtermEndsAScriptedWindowedRun) {
    const auto script = scratch.Write("script.txt", "10 key-down Right\n400 key-up Right\n");
    auto game = StartGame({"--input", script.string(), "--window", "800x500"});
    ASSERT_NE(GameWindow(), 0u) << Contents(log());
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
    EXPECT_TRUE(std::filesystem::exists(prefs()));
}

// Another client destroying the window, or the display going away, ends the game with a
// line in the log and the store saved, never in Xlib's own report.
TEST_F(WindowLifeTest, ADestroyedWindowOrALostDisplayEndsTheGameCleanly) {
    {
        auto game = StartGame({"--window", "800x500"});
        const Window window = GameWindow();
        ASSERT_NE(window, 0u) << Contents(log());
        XDestroyWindow(display.client(), window);
        XSync(display.client(), False);
        EXPECT_EQ(game->Wait(20s), 1) << Contents(log());
        EXPECT_NE(Contents(log()).find("the window was destroyed by the display; ending"), std::string::npos)
            << Contents(log());
        EXPECT_TRUE(std::filesystem::exists(prefs()));
    }
    std::filesystem::remove(prefs());
    auto game = StartGame({"--window", "800x500"});
    ASSERT_NE(GameWindow(), 0u) << Contents(log());
    display.Kill();
    EXPECT_EQ(game->Wait(20s), 1) << Contents(log());
    EXPECT_NE(Contents(log()).find("the display connection was lost; preferences saved"), std::string::npos)
        << Contents(log());
    EXPECT_TRUE(std::filesystem::exists(prefs()));
}

// Hidden, the game sleeps between frames and draws none: it uses a small part of what it uses
// shown (well under a twentieth of a core in an optimised build; a debug build's frames cost more).
TEST_F(WindowLifeTest, AHiddenWindowLeavesTheProcessAlmostIdle) {
    auto game = StartGame({"--window", "800x500", "--level", "1"});
    const Window window = GameWindow();
    ASSERT_NE(window, 0u) << Contents(log());
    auto cpuSeconds = [&] {
        std::istringstream stat(Contents("/proc/" + std::to_string(game->pid()) + "/stat"));
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 15 && stat >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stol(field);  // user and system time
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    auto share = [&](std::chrono::milliseconds over) {
        const double before = cpuSeconds();
        std::this_thread::sleep_for(over);
        return (cpuSeconds() - before) / std::chrono::duration<double>(over).count();
    };
    std::this_thread::sleep_for(1000ms);
    const double shown = share(2000ms);
    XUnmapWindow(display.client(), window);
    XSync(display.client(), False);
    std::this_thread::sleep_for(500ms);
    const double hidden = share(3000ms);
    EXPECT_LT(hidden, shown / 4) << "of a core: " << hidden << " hidden, " << shown << " shown";
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
}

}  // namespace
