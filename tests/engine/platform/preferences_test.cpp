#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/preferences.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

TEST(PreferencesTest, SaveWritesANewFileAndRenamesIt) {
    testing_support::TempAssets folder;
    auto file = folder.root() / "data" / "prefs.json";
    {
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.Integer("levelIndex", 4), 4);
        prefs.SetInteger("levelIndex", 7);
        prefs.SetInteger("nukes5", -2);
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    engine::Preferences again(file);
    EXPECT_EQ(again.Integer("levelIndex"), 7);
    EXPECT_EQ(again.Integer("nukes5"), -2);
    EXPECT_FALSE(again.Has("played"));
}

TEST(PreferencesTest, DamagedFilesAreLoggedAndReadAsEmpty) {
    testing_support::TempAssets folder;
    const std::pair<const char*, const char*> cases[] = {
        {"{\"levelIndex\": 3", "damaged"},
        {"\x01\x02garbage", "damaged"},
        {"[1, 2]", "damaged"},
        {"", "damaged"},
    };
    for (auto& [text, message] : cases) {
        auto file = folder.Write("prefs.json", text);
        testing_support::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_TRUE(prefs.values().empty()) << text;
        EXPECT_TRUE(log.Contains(message)) << text;
        EXPECT_TRUE(log.Contains(file.string())) << "the log names the file";
    }
}

TEST(PreferencesTest, SoundKeysSurviveNextToBadOnes) {
    testing_support::TempAssets folder;
    auto file = folder.Write("prefs.json", R"({"levelIndex": 5, "played": "yes", "big": 99999999999, "f": 1.5})");
    testing_support::LogCapture log;
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.values(), (std::map<std::string, int>{{"levelIndex", 5}}));
    EXPECT_TRUE(log.Contains("\"played\" is not an integer"));
}

TEST(PreferencesTest, AnUnwritableFolderFailsTheSaveWithoutThrowing) {
    testing_support::TempAssets folder;
    folder.Write("blocker", "a file where a folder should be");
    engine::Preferences prefs(folder.root() / "blocker" / "prefs.json");
    prefs.SetInteger("a", 1);
    testing_support::LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("cannot"));
}

}  // namespace
