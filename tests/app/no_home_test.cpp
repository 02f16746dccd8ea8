// SPDX-License-Identifier: GPL-3.0-or-later
// A windowed game with neither HOME nor XDG_DATA_HOME: its data goes to a private folder of
// its own, never to a fixed name under the temporary folder that another user could have
// made first, and a temporary folder that is missing too ends nothing. Skipped with a message
// when Xvfb is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_assets.h"
#include "tests/support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(NoHomeTest, TheDataFolderIsPrivateAndAMissingTemporaryFolderEndsNothing) {
    testing_support::TempAssets scratch;
    testing_support::XvfbDisplay display(scratch.root());
    if (!display.available()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it)";
    // Another user's folder where the game once put its data: a link to a place they read.
    const fs::path temporary = scratch.root() / "tmp", theirs = scratch.root() / "theirs";
    fs::create_directories(temporary);
    fs::create_directories(theirs);
    fs::create_directory_symlink(theirs, temporary / "starwrap");

    for (const fs::path& tmpdir : {temporary, scratch.root() / "missing"}) {
        SCOPED_TRACE(tmpdir.string());
        const fs::path log = scratch.root() / "game.log";
        // The level's start stores the level played, so the run writes its data folder.
        testing_support::ChildProcess game(
            {STARWRAP_EXE, "--level", "1", "--frames", "20"}, log,
            {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR=" + tmpdir.string(), "DISPLAY=" + display.name(),
             "SDL_VIDEODRIVER=x11",
             "LSAN_OPTIONS=suppressions=" STARWRAP_SOURCE_DIR "/tests/support/system_libraries.lsan"});
        const int code = game.Wait(120s);
        std::stringstream output;
        output << std::ifstream(log).rdbuf();
        EXPECT_EQ(code, 0) << output.str().substr(0, 3000);
        EXPECT_NE(output.str().find("this run keeps its data in"), std::string::npos) << output.str().substr(0, 3000);
        EXPECT_TRUE(fs::is_empty(theirs)) << "nothing is written through the planted link";
    }
    // The run's own folder went with it.
    for (const auto& entry : fs::directory_iterator(temporary))
        EXPECT_EQ(entry.path().filename(), "starwrap") << entry.path();
}

}  // namespace
