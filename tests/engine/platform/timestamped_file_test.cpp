// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/timestamped_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/support/temp_assets.h"

namespace {

// Each save is a new name, in the order of the local clock, and a second save within the same
// second never replaces the first.
TEST(TimestampedFileTest, NamesFollowTheLocalClockAndNeverTakeASavedName) {
    const char* zone = std::getenv("TZ");
    const std::string previous = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    testing_support::TempAssets scratch;
    const std::time_t at = 1798885805;  // 2027-01-02 10:30:05 UTC
    const char* expected[] = {"starwrap-2027-01-02-103005.png", "starwrap-2027-01-02-103005-2.png",
                              "starwrap-2027-01-02-103005-3.png"};
    for (const char* name : expected) {
        const auto file = engine::TimestampedFile::In(scratch.root(), "starwrap", ".png", at);
        EXPECT_EQ(file, scratch.root() / name);
        scratch.Write(file.filename().string(), "picture");
    }
    EXPECT_EQ(engine::TimestampedFile::In(scratch.root(), "starwrap", ".png", at + 1).filename(),
              "starwrap-2027-01-02-103006.png");
    if (zone) setenv("TZ", previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
