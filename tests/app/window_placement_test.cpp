// SPDX-License-Identifier: GPL-3.0-or-later
// Where and how large the desktop window opens: from the store, the command line, or the
// display when nothing is stored.
#include <gtest/gtest.h>

#include "app/window_placement_store.h"

namespace {

using engine::Window;
using Placement = engine::Window::Placement;

TEST(WindowPlacementTest, TheFirstWindowIsThreeQuartersOfTheUsableAreaAtSixteenByNine) {
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    const Case cases[] = {
        {1920, 1050, 1399, 786},  // 1080 lines less a panel: the height decides
        {3840, 2100, 2800, 1575}, // a 4K screen gets a window to match, not 1280 × 720
        {2560, 1600, 1920, 1080},  // 16:10: the width decides
        {1366, 728, 970, 545},
        {300, 200, 320, 200},     // never below the smallest window
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        Window::FirstSize(c.usableWidth, c.usableHeight, width, height);
        EXPECT_EQ(width, c.width) << c.usableWidth << " x " << c.usableHeight;
        EXPECT_EQ(height, c.height) << c.usableWidth << " x " << c.usableHeight;
    }
}

TEST(WindowPlacementTest, TheStoreKeepsTheFrameCornerAndMaximisedStateAndAsksTheDisplayWhenEmpty) {
    engine::Preferences store;
    app::Options options;
    const Placement fresh = app::WindowPlacementStore::Read(store, options);
    EXPECT_EQ(fresh.width, Placement::kFromDisplay);
    EXPECT_EQ(fresh.x, Placement::kAnywhere);

    Placement kept;
    kept.width = 1000, kept.height = 600, kept.x = 40, kept.y = 30, kept.maximised = true;
    app::WindowPlacementStore::Write(store, kept);
    EXPECT_EQ(app::WindowPlacementStore::Read(store, options), kept);

    // A size asked on the command line is a plain window, at least the smallest one.
    options.windowWidth = 120, options.windowHeight = 90;
    const Placement asked = app::WindowPlacementStore::Read(store, options);
    EXPECT_EQ(asked.width, Placement::kMinimumWidth);
    EXPECT_EQ(asked.height, Placement::kMinimumHeight);
    EXPECT_FALSE(asked.maximised);
}

}  // namespace
