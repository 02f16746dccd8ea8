// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game: `cmake --install` into a scratch prefix, then the binary from there runs
// a level on the data it finds beside itself, with no path of the build compiled in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_assets.h"

namespace {

TEST(InstallTest, AnInstalledBinaryRunsALevelFromItsPrefix) {
    testing_support::TempAssets scratch;
    const auto prefix = scratch.root() / "prefix";
    const auto build = std::filesystem::path(STARWRAP_EXE).parent_path();
    std::string install = std::string(STARWRAP_CMAKE) + " --install " + build.string() + " --prefix " +
                          prefix.string() + " > " + (scratch.root() / "install.log").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    for (const char* file : {"bin/starwrap", "share/starwrap/scenes/Level 1.json", "share/starwrap/sprites/ship.svg",
                             "share/starwrap/sounds/explosion_big.wav", "share/applications/starwrap.desktop",
                             "share/icons/hicolor/scalable/apps/starwrap.svg",
                             "share/metainfo/org.starwrap.starwrap.metainfo.xml", "share/man/man6/starwrap.6"})
        EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(prefix / "share/starwrap/sounds/explosion_big.sfx")) << "recipes stay behind";
    // The manual page is the program's own help with the sections it lacks.
    std::ifstream page(prefix / "share/man/man6/starwrap.6");
    std::stringstream man;
    man << page.rdbuf();
    for (const char* part : {".SH NAME", "starwrap \\- arcade space shooter", "\\-\\-headless", ".SH FILES", "XDG_CACHE_HOME"})
        EXPECT_NE(man.str().find(part), std::string::npos) << part;

    // Run from elsewhere, with the override unset: only the prefix can supply the data.
    unsetenv("STARWRAP_ASSETS");
    std::string run = "cd / && " + (prefix / "bin/starwrap").string() + " --headless --level 1 --frames 60 --prefs " +
                      (scratch.root() / "prefs.json").string() + " --screenshot " +
                      (scratch.root() / "shot.png").string() + " > " + (scratch.root() / "run.log").string() + " 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    EXPECT_TRUE(std::filesystem::exists(scratch.root() / "shot.png"));

    // Without its share folder the binary says where it looked.
    std::filesystem::rename(prefix / "share/starwrap", prefix / "share/elsewhere");
    std::string bare = (prefix / "bin/starwrap").string() + " --headless --level 1 --frames 1 > " +
                       (scratch.root() / "bare.log").string() + " 2>&1";
    EXPECT_NE(std::system(bare.c_str()), 0);
}

}  // namespace
