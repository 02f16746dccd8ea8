// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/run_driver.h"
#include "tests/support/temp_assets.h"

namespace {

using testing_support::RunDriver;

TEST(DriverTest, HeadlessRunWritesTheWholeState) {
    testing_support::TempAssets scratch;
    auto dump = scratch.root() / "state.json";
    auto prefs = scratch.root() / "prefs.json";
    // No `--dt` is given, so the 120 frames run at the default step of 1/60 second, which makes
    // the 2.0 seconds expected below.
    ASSERT_EQ(RunDriver("--headless --scene showcase --frames 120 --seed 3 --prefs " + prefs.string() + " --dump " +
                        dump.string()),
              0);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frame"], 120);
    EXPECT_NEAR(state["time"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"showcase"}));
    // An empty list would let the loops below pass without looking at anything, so it ends the
    // test here.
    ASSERT_FALSE(state["objects"].empty());
    for (auto& object : state["objects"]) {
        for (const char* key : {"path", "name", "active", "position", "rotation", "scale", "components"})
            EXPECT_TRUE(object.contains(key)) << key;
        for (auto& component : object["components"]) {
            EXPECT_TRUE(component.contains("type"));
            EXPECT_TRUE(component.contains("enabled"));
        }
    }
    EXPECT_TRUE(state.contains("preferences"));
    EXPECT_TRUE(state.contains("statics"));
}

TEST(DriverTest, BadCommandLinesExitWithTwo) {
    // Arguments paired with a part of the message they must bring up. The sizes and numbers sit
    // outside the accepted range, some only just: 7681 is one pixel wider than the largest window.
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--frames", "--frames needs a value"},
        {"--frames -3", "--frames needs a whole number from 1"},
        {"--dt 0", "--dt needs seconds above 0"},
        {"--seed abc", "--seed needs a non-negative whole number"},
        {"--record-audio run.wav", "--record-audio records a headless run; add --headless"},
        {"--zoom 0.5", "--zoom needs a factor from 1 to 16"},
        // Accepted once, then a crash inside the image library after 14 s and 4.6 GB.
        {"--window 16384x16384", "--window needs a size WIDTHxHEIGHT from 320x200 to 7680x4320"},
        {"--window 7681x4320", "--window needs a size WIDTHxHEIGHT from 320x200 to 7680x4320"},
        {"--headless --idle", "--idle leaves a campaign's ship alone; add --campaign FILE"},
    };
    for (auto& [arguments, message] : cases) {
        std::string output;
        // A command line that cannot be understood exits with 2, which keeps it apart from a run
        // that starts and then fails with 1.
        EXPECT_EQ(RunDriver(arguments, &output), 2) << arguments;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

// The zoom aid brings the level camera four times closer and keeps the ship where it looks.
TEST(DriverTest, ZoomHoldsTheShipAtTheCentreOfACloserView) {
    testing_support::TempAssets scratch;
    const auto dump = scratch.root() / "state.json";
    ASSERT_EQ(RunDriver("--headless --level 1 --frames 200 --zoom 4 --prefs " + (scratch.root() / "p.json").string() +
                        " --dump " + dump.string()),
              0);
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    // Both stay null until their path turns up in the dump, which is how the assertion after the
    // loop notices an object that was renamed or moved.
    nlohmann::json camera, ship;
    for (const auto& object : state["objects"]) {
        if (object["path"] == "/Level Kit/Arena Kit/Main Camera") camera = object;
        if (object["path"] == "/Level Kit/Arena Kit/Player Ship") ship = object;
    }
    ASSERT_FALSE(camera.is_null() || ship.is_null());
    for (const auto& component : camera["components"]) {
        if (component["type"] == "Camera") {
            // A zoom of 4 divides the camera's half height: 5 / 4 = 1.25.
            EXPECT_FLOAT_EQ(component["halfHeight"].get<float>(), 1.25f);
        }
    }
    // Only x and y are compared; the depth of ship and camera plays no part in where the ship
    // shows in the view.
    for (int axis : {0, 1}) EXPECT_NEAR(ship["position"][axis].get<double>(), camera["position"][axis].get<double>(), 1e-4);
}

TEST(DriverTest, RunFailuresExitWithOne) {
    std::string output;
    EXPECT_EQ(RunDriver("--headless --frames 1 --scene no_such_scene", &output), 1);
    EXPECT_NE(output.find("no_such_scene"), std::string::npos) << output;
    // No scene is named here, so the input file is the only thing in the command that can fail.
    EXPECT_EQ(RunDriver("--headless --frames 1 --input /nonexistent/input.txt", &output), 1);
    EXPECT_NE(output.find("cannot read the input file"), std::string::npos) << output;
}

TEST(DriverTest, CheckValidatesTheShippedData) {
    std::string output;
    EXPECT_EQ(RunDriver("--check", &output), 0) << output;
    EXPECT_NE(output.find("data check passed"), std::string::npos) << output;
}

// Without --prefs a headless run used a fixed folder in the shared temporary directory, and
// its save went through whatever was planted there.
TEST(DriverTest, HeadlessRunsKeepTheirStoreInAPrivateFolder) {
    testing_support::TempAssets scratch;
    // Stands for a folder that belongs to someone else; its preferences file must come through the
    // run untouched.
    auto victim = scratch.root() / "victim";
    std::filesystem::create_directories(victim);
    std::ofstream(victim / "preferences.json") << "{\"levelIndex\": 2}";
    // With the temporary directory moved to the scratch folder, a store kept under the fixed name
    // "starwrap" would be written through this link into the other folder.
    std::filesystem::create_symlink(victim, scratch.root() / "starwrap");
    std::string output;
    // `TMPDIR` is set for this run, and `--prefs` is left out on purpose, since naming a file
    // would bypass the choice of folder under test.
    ASSERT_EQ(RunDriver("--headless --level 1 --frames 2", &output, "TMPDIR=" + scratch.root().string()), 0) << output;
    std::ifstream in(victim / "preferences.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"levelIndex\": 2}");
    std::vector<std::string> left;
    for (auto& entry : std::filesystem::directory_iterator(scratch.root())) left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    // Only the two entries made above may remain; a store folder that outlived the run would show
    // up as a third.
    EXPECT_EQ(left, (std::vector<std::string>{"starwrap", "victim"})) << "the private folder goes with the run";
}

TEST(DriverTest, HelpSaysThatStartingALevelUnlocksNothing) {
    std::string output;
    ASSERT_EQ(RunDriver("--help", &output), 0);
    // The match covers both lines with their spacing, so a change to the help's wording or its
    // column has to be made here too.
    EXPECT_NE(output.find("--level N          start level N (1-40) directly; a testing aid: it becomes the stored\n"
                          "                     level to resume but unlocks nothing"),
              std::string::npos)
        << output;
}

TEST(DriverTest, HelpAndVersionFailWhenTheirTextCannotBeWritten) {
    for (const char* flag : {"--help", "--version"}) {
        testing_support::TempAssets scratch;
        const auto errors = scratch.root() / "errors.txt";
        // Every write to Linux's `/dev/full` fails as if the disk were full. The command is built
        // by hand because the standard output has to go there while the error text is kept in a
        // file.
        std::string command = std::string(STARWRAP_EXE) + " " + flag + " > /dev/full 2> " + errors.string();
        int status = std::system(command.c_str());
        // The exit code can be read from the status only when the process ended by exiting, so
        // this comes first.
        ASSERT_TRUE(WIFEXITED(status)) << flag;
        EXPECT_EQ(WEXITSTATUS(status), 1) << flag;
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        // The tail of the message is the system's own text for the error a full device gives, so
        // the reason must be passed on and not just the failure.
        EXPECT_NE(text.str().find("cannot write to the standard output: No space left on device"), std::string::npos)
            << flag << ": " << text.str();
    }
}

}  // namespace
