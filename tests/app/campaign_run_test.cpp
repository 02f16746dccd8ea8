// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_assets.h"

namespace {

// One campaign run: which level, whether `--invincible` goes on the command line, and the words
// that name the run when an expectation fails.
struct LevelRun {
    int level;
    bool invincible;
    const char* why;
};

// The autopilot plays one level headless; the campaign's table says how it ended and when.
TEST(CampaignRunTest, TheAutopilotClearsAnEarlyALateALaserAndTheLastLevelWithinSixMinutesOfGameTime) {
    const LevelRun runs[] = {{3, true, "an early level"},
                        {25, true, "a late level, with missiles, mines and the fifth boss"},
                        {28, true, "a laser level: two attacker lasers sweep the screen, and only dodging saves the ship"},
                        {40, true, "the last level: its ending has the ship shot down and ends at the game-over panel"},
                        {1, false, "the first level, fairly"}};
    for (const LevelRun& run : runs) {
        SCOPED_TRACE(run.why);
        // A folder for each level, so the preferences, report and log of one run cannot reach the
        // next.
        testing_support::TempAssets scratch;
        // The same text goes into the command and into the search for the table's row, so the two
        // cannot disagree about the level.
        std::string level = std::to_string(run.level);
        auto report = scratch.root() / "report.md";
        // Six minutes of game time, plus the fade in and out.
        std::string command = std::string(STARWRAP_EXE) + " --headless --seed 7 --frames 21800 --prefs " +
                              (scratch.root() / "prefs.json").string() + " --campaign " + report.string() +
                              " --level " + level + " --last-level " + level + (run.invincible ? " --invincible" : "") +
                              " > " + (scratch.root() / "log.txt").string() + " 2>&1";
        // The exit code only says that the run itself worked; how the level ended is read from the
        // report.
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(report);
        std::stringstream table;
        table << in.rdbuf();
        // The bars and spaces round the number make it a whole cell: looking for level 3 cannot
        // match a row for 13.
        EXPECT_NE(table.str().find("| " + level + " | cleared | "), std::string::npos) << table.str();
        // First and last level are the same on the command line, so the campaign is one level
        // long.
        EXPECT_NE(table.str().find("1 of 1 levels cleared"), std::string::npos) << table.str();
    }
}

// Nobody flies the ship: the table says it was lost, and to what.
TEST(CampaignRunTest, AnIdleShipIsLostInALaterLevelAndTheTableNamesWhatKilledIt) {
    testing_support::TempAssets scratch;
    auto report = scratch.root() / "report.md";
    // The frame limit is the same as above: 6 * 60 * 60 = 21600 frames for six minutes at 60 a
    // second, and 200 more for the fades. Here `--idle` leaves the ship unflown, and without
    // `--invincible` it can be lost.
    std::string command = std::string(STARWRAP_EXE) + " --headless --seed 1 --frames 21800 --prefs " +
                          (scratch.root() / "prefs.json").string() + " --campaign " + report.string() +
                          " --idle --level 30 --last-level 30 > " + (scratch.root() / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    std::stringstream table;
    table << in.rdbuf();
    EXPECT_NE(table.str().find("| killed by |"), std::string::npos) << table.str();
    size_t row = table.str().find("| 30 | lost | ");
    // Has to stop the test when the row is missing, since `substr` throws when it is given `npos`
    // as its start.
    ASSERT_NE(row, std::string::npos) << table.str();
    // Cut down to the one row, so that the two searches below cannot be answered by the heading or
    // by another line of the report.
    std::string line = table.str().substr(row, table.str().find('\n', row) - row);
    EXPECT_NE(line.find(" | 0 | "), std::string::npos) << "no health left: " << line;
    EXPECT_EQ(line.find(" | - |"), std::string::npos) << "a lost level names its killer: " << line;
}

}  // namespace
