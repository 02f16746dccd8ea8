// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_assets.h"

namespace {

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
        testing_support::TempAssets scratch;
        std::string level = std::to_string(run.level);
        auto report = scratch.root() / "report.md";
        // Six minutes of game time, plus the fade in and out.
        std::string command = std::string(STARWRAP_EXE) + " --headless --seed 7 --frames 21800 --prefs " +
                              (scratch.root() / "prefs.json").string() + " --campaign " + report.string() +
                              " --level " + level + " --last-level " + level + (run.invincible ? " --invincible" : "") +
                              " > " + (scratch.root() / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(report);
        std::stringstream table;
        table << in.rdbuf();
        EXPECT_NE(table.str().find("| " + level + " | cleared | "), std::string::npos) << table.str();
        EXPECT_NE(table.str().find("1 of 1 levels cleared"), std::string::npos) << table.str();
    }
}

}  // namespace
