// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_timing.h"

#include <gtest/gtest.h>

namespace {

// The spread of the gaps between shown frames: median, 5th and 95th percentiles to a tenth of
// a millisecond, and the longest exactly; a run that showed no frame says nothing of them.
TEST(FrameTimingTest, ReportsTheSpreadOfTheGapsBetweenShownFrames) {
    app::FrameTiming timing;
    EXPECT_EQ(timing.Report().find("shown"), std::string::npos);
    double at = 1;
    timing.Shown(at);
    auto show = [&](int count, double gap) {
        for (int i = 0; i < count; ++i) timing.Shown(at += gap);
    };
    show(6, 0.01205), show(88, 0.01675), show(6, 0.02505), show(1, 0.0402);
    EXPECT_NE(timing.Report().find("shown every 16.75 ms (median; 5th and 95th percentiles 12.05 and 25.05, "
                                   "longest 40.20)"),
              std::string::npos)
        << timing.Report();
}

}  // namespace
