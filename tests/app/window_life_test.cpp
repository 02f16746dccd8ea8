// SPDX-License-Identifier: GPL-3.0-or-later
// The windowed game on a private X server: keys, a close request, SIGTERM, a destroyed window,
// a lost connection and the idle sleep, each seen from outside as a player's desktop would
// cause it. Skipped with a message when Xvfb is missing.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_assets.h"
#include "tests/support/xvfb_display.h"
// After the game's headers: Xlib's macros (None, Status ...) would otherwise rename their words.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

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
        std::vector<std::string> variables{"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11",
                                           "HOME=" + home().string(),
                                           "XDG_DATA_HOME=" + (scratch.root() / "data").string(),
                                           "XDG_CACHE_HOME=" + (scratch.root() / "cache").string(),
                                           "LSAN_OPTIONS=suppressions=" STARWRAP_SOURCE_DIR
                                           "/tests/support/system_libraries.lsan"};
        variables.insert(variables.end(), environment.begin(), environment.end());
        return std::make_unique<ChildProcess>(arguments, log(), variables);
    }
    // More of the game's environment, set by a test before it starts the game.
    std::vector<std::string> environment;
    Window GameWindow() const { return display.WaitForWindow("Starwrap", 30s); }
    int Stored(const char* key) const { return nlohmann::json::parse(Contents(prefs())).value(key, -1000); }
    // A window manager on the private display, once it has taken over; false when none is installed.
    bool StartWindowManager() {
        if (std::system("command -v openbox > /dev/null 2>&1") != 0) return false;
        manager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                 scratch.root() / "openbox.log",
                                                 std::vector<std::string>{"DISPLAY=" + display.name()});
        const Atom check = XInternAtom(display.client(), "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(50ms)) {
            int count = 0;
            Atom* properties = XListProperties(display.client(), DefaultRootWindow(display.client()), &count);
            const bool ready = properties && std::find(properties, properties + count, check) != properties + count;
            if (properties) XFree(properties);
            if (ready) return true;
        }
        return false;
    }
    // The window manager's state of `window` holds both maximised atoms.
    bool Maximised(Window window) const {
        Display* x = display.client();
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                               &count, &after, &data) != Success || !data)
            return false;
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        int found = 0;
        for (unsigned long i = 0; i < count; ++i)
            found += atoms[i] == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
                     atoms[i] == XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        XFree(data);
        return found == 2;
    }
    // The player's maximise button, as the window manager is asked for it.
    void Maximise(Window window) const {
        Display* x = display.client();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        event.xclient.data.l[2] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(x, False);
    }
    std::filesystem::path prefs() const { return scratch.root() / "prefs.json"; }
    std::filesystem::path home() const { return scratch.root() / "home"; }
    // A windowed run where the player presses `key` once, then closes the window; its exit status.
    int PressThenClose(KeySym key) {
        auto game = StartGame({"--window", "800x500"});
        const Window window = GameWindow();
        if (!window) return -1;
        std::this_thread::sleep_for(1000ms);
        display.PressKey(window, key);
        std::this_thread::sleep_for(1000ms);
        display.RequestClose(window);
        return game->Wait(20s);
    }
    // The part of a core the game uses over the next `over`.
    static double CoreShare(const ChildProcess& game, std::chrono::milliseconds over) {
        const double before = game.CpuSeconds();
        std::this_thread::sleep_for(over);
        return (game.CpuSeconds() - before) / std::chrono::duration<double>(over).count();
    }
    std::filesystem::path log() const { return scratch.root() / "game.log"; }

    testing_support::TempAssets scratch;
    testing_support::XvfbDisplay display{scratch.root()};
    std::unique_ptr<ChildProcess> manager;
};

// Under a window manager the stored corner is the frame's, which is what the manager places:
// launch after launch the window stays put (the inside's corner would move it down by the
// title bar each time). The first window is sized from the display: three quarters of
// 1920 × 1080.
TEST_F(WindowLifeTest, EightLaunchesUnderAWindowManagerLeaveTheWindowWhereItWas) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed (tools/install-deps --tests installs it)";
    std::vector<std::pair<int, int>> corners;
    for (int launch = 0; launch < 8; ++launch) {
        auto game = StartGame({"--frames", "20"});
        ASSERT_EQ(game->Wait(30s), 0) << Contents(log());
        corners.emplace_back(Stored("windowX"), Stored("windowY"));
        if (launch == 0) {
            EXPECT_EQ(Stored("windowWidth"), 1440);
            EXPECT_EQ(Stored("windowHeight"), 810);
        }
    }
    for (const auto& corner : corners) EXPECT_EQ(corner, corners[0]);
}

// F12 saves what is shown into the pictures folder's Starwrap folder, a new time-stamped
// file each time, so a later run never replaces an earlier run's picture.
TEST_F(WindowLifeTest, F12SavesANewPictureInThePicturesFolderEachTime) {
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(PressThenClose(XK_F12), 0) << Contents(log());
        EXPECT_NE(Contents(log()).find("saved " + (home() / "Pictures/Starwrap/starwrap-20").string()), std::string::npos)
            << Contents(log());
    }
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(home() / "Pictures/Starwrap"))
        saved.push_back(entry.path().filename().string());
    ASSERT_EQ(saved.size(), 2u);
    for (const std::string& name : saved) EXPECT_TRUE(name.starts_with("starwrap-20") && name.ends_with(".png")) << name;
}

// A paused level stands still: once its panel is in, it is drawn twice a second
// instead of every frame, and costs well under what play does.
TEST_F(WindowLifeTest, APausedLevelCostsLessThanPlay) {
    // The manager gives the window the focus, without which the level would pause by itself.
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed (tools/install-deps --tests installs it)";
    auto game = StartGame({"--window", "800x500", "--level", "1", "--invincible"});
    const Window window = GameWindow();
    ASSERT_NE(window, 0u) << Contents(log());
    std::this_thread::sleep_for(1000ms);
    const double playing = CoreShare(*game, 2000ms);
    display.PressKey(window, XK_Escape);
    std::this_thread::sleep_for(1500ms);
    const double paused = CoreShare(*game, 2000ms);
    EXPECT_LT(paused, playing / 2) << "of a core: " << paused << " paused, " << playing << " playing";
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
}

// Maximised by the player, the window opens maximised the next time, and keeps the size it
// comes back to; it tells the manager the smallest size it can be made.
TEST_F(WindowLifeTest, AMaximisedWindowComesBackMaximised) {
    if (!StartWindowManager()) GTEST_SKIP() << "openbox is not installed (tools/install-deps --tests installs it)";
    {
        auto game = StartGame({"--window", "900x600"});
        const Window window = GameWindow();
        ASSERT_NE(window, 0u) << Contents(log());
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(display.client(), window, &hints, &supplied));
        EXPECT_TRUE(hints.flags & PMinSize);
        EXPECT_EQ(hints.min_width, 320);
        EXPECT_EQ(hints.min_height, 200);
        std::this_thread::sleep_for(1000ms);
        Maximise(window);
        std::this_thread::sleep_for(1000ms);
        display.RequestClose(window);
        ASSERT_EQ(game->Wait(20s), 0) << Contents(log());
    }
    EXPECT_EQ(Stored("windowMaximised"), 1) << Contents(prefs());
    EXPECT_EQ(Stored("windowWidth"), 900);
    auto game = StartGame({});
    const Window window = GameWindow();
    ASSERT_NE(window, 0u) << Contents(log());
    bool maximised = false;
    for (int i = 0; i < 100 && !maximised; ++i, std::this_thread::sleep_for(50ms)) maximised = Maximised(window);
    EXPECT_TRUE(maximised);
    display.RequestClose(window);
    ASSERT_EQ(game->Wait(20s), 0) << Contents(log());
    EXPECT_EQ(Stored("windowMaximised"), 1);
    EXPECT_EQ(Stored("windowWidth"), 900);
}

// F11 reaches the host, not the game: the window goes fullscreen and the store keeps it, and
// the sprites are rasterised again for the larger view (1080 lines: one and a half times);
// the close request then ends the run as the player expects, with the store saved.
TEST_F(WindowLifeTest, F11TogglesFullscreenAndTheCloseRequestEndsTheRun) {
    // A data root ahead of the build's, whose rasters made with the game are none: the sprites
    // are rasterised at each scale, and the cache shows which.
    const auto unbuilt = scratch.root() / "unbuilt";
    std::filesystem::create_directories(unbuilt / "rasters");
    environment.push_back("STARWRAP_ASSETS=" + unbuilt.string());
    EXPECT_EQ(PressThenClose(XK_F11), 0) << Contents(log());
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

// A scripted run still honours the desktop: SIGTERM, and SIGHUP from a closed terminal or a
// logout, end it cleanly, with the store saved.
TEST_F(WindowLifeTest, SigtermOrSighupEndsAScriptedWindowedRun) {
    const auto script = scratch.Write("script.txt", "10 key-down Right\n400 key-up Right\n");
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(prefs());
        auto game = StartGame({"--input", script.string(), "--window", "800x500"});
        ASSERT_NE(GameWindow(), 0u) << Contents(log());
        game->Signal(signal);
        EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
        EXPECT_TRUE(std::filesystem::exists(prefs()));
    }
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
    std::this_thread::sleep_for(1000ms);
    const double shown = CoreShare(*game, 2000ms);
    XUnmapWindow(display.client(), window);
    XSync(display.client(), False);
    std::this_thread::sleep_for(500ms);
    const double hidden = CoreShare(*game, 3000ms);
    EXPECT_LT(hidden, shown / 4) << "of a core: " << hidden << " hidden, " << shown << " shown";
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(20s), 0) << Contents(log());
}

}  // namespace
