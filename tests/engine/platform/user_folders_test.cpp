// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/user_folders.h"
#include "tests/support/temp_assets.h"

namespace {

// A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UserFoldersTest, FollowTheFreedesktopVariablesWithHomeAsFallback) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/pilot", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    // A relative path in this variable is passed over, so the cache falls back to the folder under
    // HOME.
    setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::UserFolders::Data(), "/data/starwrap");
    EXPECT_EQ(engine::UserFolders::EarlierData(), "/data/Starwrap/Starwrap");
    EXPECT_EQ(engine::UserFolders::Cache(), "/home/pilot/.cache/starwrap");
    // The folders are worked out anew at each call, so unsetting the variable shows at once.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::UserFolders::Data(), "/home/pilot/.local/share/starwrap");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", home.c_str(), 1);
}

TEST(UserFoldersTest, EarlierDataMovesOnceAndNeverReplacesWhatIsThere) {
    testing_support::TempAssets scratch;
    const auto earlier = scratch.root() / "Starwrap" / "Starwrap", data = scratch.root() / "starwrap";
    scratch.Write("Starwrap/Starwrap/preferences.json", "{\"levelIndex\": 7}");
    scratch.Write("Starwrap/Starwrap/screenshot-1.png", "old shot");
    // The same name on both sides, so this file must not move over the newer one.
    scratch.Write("starwrap/screenshot-1.png", "new shot");

    // Counts the files moved: preferences.json goes, the screenshot stays, which makes 1.
    EXPECT_EQ(engine::UserFolders::MoveEarlierData(earlier, data), 1);
    EXPECT_EQ(Read(data / "preferences.json"), "{\"levelIndex\": 7}");
    EXPECT_EQ(Read(data / "screenshot-1.png"), "new shot");
    EXPECT_EQ(Read(earlier / "screenshot-1.png"), "old shot") << "what could not move stays";

    // With the clash gone there is nothing left to move, but the call still removes the empty
    // folder and its parent. The third call then finds no folder at all and gives 0 again.
    std::filesystem::remove(earlier / "screenshot-1.png");
    EXPECT_EQ(engine::UserFolders::MoveEarlierData(earlier, data), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.root() / "Starwrap")) << "the emptied folders go";
    EXPECT_EQ(engine::UserFolders::MoveEarlierData(earlier, data), 0) << "a second start finds nothing to move";
}

}  // namespace
