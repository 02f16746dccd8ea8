// SPDX-License-Identifier: GPL-3.0-or-later
// The game fullscreen on a 4K screen: sprites rasterised for the view would pass the largest
// raster a sprite may have, so each is made at the largest scale that fits instead, and the
// level plays. Skipped with a message when Xvfb is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_assets.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;

TEST(LargeScreenTest, Level1PlaysFullscreenOn3840x2160) {
    testing_support::TempAssets scratch;
    testing_support::XvfbDisplay display(scratch.root(), "3840x2160x24");
    if (!display.available()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it)";
    const auto shot = scratch.root() / "shot.png", dump = scratch.root() / "dump.json", log = scratch.root() / "game.log";
    testing_support::ChildProcess game(
        {STARWRAP_EXE, "--prefs", (scratch.root() / "prefs.json").string(), "--fullscreen", "--level", "1", "--seed", "2",
         "--frames", "40", "--screenshot", shot.string(), "--dump", dump.string()},
        log,
        {"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + (scratch.root() / "data").string(),
         "XDG_CACHE_HOME=" + (scratch.root() / "cache").string(),
         "LSAN_OPTIONS=suppressions=" STARWRAP_SOURCE_DIR "/tests/support/system_libraries.lsan"});
    const int code = game.Wait(240s);
    std::stringstream output;
    output << std::ifstream(log).rdbuf();
    ASSERT_EQ(code, 0) << output.str().substr(0, 3000);
    EXPECT_EQ(output.str().find("cannot be read as an image"), std::string::npos) << output.str().substr(0, 3000);

    nlohmann::json state;
    std::ifstream(dump) >> state;
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"Level 1"}));
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 3840);
    EXPECT_EQ(image->h, 2160);
    SDL_FreeSurface(image);
}

}  // namespace
