// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// Frames `gap` seconds apart, each presented at once, while the game asks for display sync
// at 60 Hz; true when the pacer has taken over the timing.
bool PacedAfter(double gap, int frames, int displaySync = 1, int frameRateCap = 60) {
    app::FramePacer pacer;
    for (int i = 0; i < frames; ++i) pacer.Wait(i * gap, i * gap + gap, displaySync, frameRateCap, 60);
    return pacer.pacingDisplaySync();
}

TEST(FramePacerTest, TakesOverOnlyWhenPresentingIgnoresDisplaySync) {
    // Presents that return at once: a frame every 5 ms where 16.7 were asked for.
    EXPECT_TRUE(PacedAfter(0.005, 31));
    // Not before it has seen enough frames to tell.
    EXPECT_FALSE(PacedAfter(0.005, 10));
    // A display that holds each present for its refresh (or a slow machine) needs no help.
    EXPECT_FALSE(PacedAfter(1.0 / 60, 60));
    EXPECT_FALSE(PacedAfter(0.05, 60));
    // Without display sync the frame-rate cap times the loop, as it always did.
    EXPECT_FALSE(PacedAfter(0.005, 60, 0, -1));
}

// With the frame-rate cap timing the loop, frames end on a steady schedule a period apart
// whatever each one cost (a long one is followed by a short wait), and after a stall the
// schedule starts again from there instead of rushing frames out.
TEST(FramePacerTest, FramesEndOnASteadyScheduleAndAStallStartsItAgain) {
    constexpr double kPeriod = 1.0 / 60;
    app::FramePacer pacer;
    const double work[] = {0.003, 0.012, 0.001, 0.0165, 0.006, 0.009};
    double start = 0, wake = 0;
    for (size_t i = 0; i < std::size(work); ++i) {
        wake = pacer.WakeAt(start, start + work[i], 0, 60, 60);
        EXPECT_NEAR(wake, (static_cast<double>(i) + 1) * kPeriod, 1e-9) << "frame " << i;
        start = wake;
    }
    const double stalled = start + 0.2;
    EXPECT_DOUBLE_EQ(pacer.WakeAt(start, stalled, 0, 60, 60), stalled);
    EXPECT_NEAR(pacer.WakeAt(stalled, stalled + 0.002, 0, 60, 60), stalled + kPeriod, 1e-9);
    // Uncapped, nothing waits.
    EXPECT_LT(pacer.WakeAt(stalled, stalled, 0, -1, 60), 0);
}

// A frame the display server showed late (a busy machine) is followed by gaps a little short
// of a period until the schedule is caught up, not by one gap short by all of the lateness.
TEST(FramePacerTest, AFrameShownLateIsCaughtUpOverTheFramesAfter) {
    constexpr double kPeriod = 1.0 / 60, kPresent = 0.0005, kLate = 0.006;
    app::FramePacer pacer;
    double start = 0, shown = 0;
    std::vector<double> gaps;
    for (int i = 0; i < 12; ++i) {
        const double wake = pacer.WakeAt(start, start + 0.004, 0, 60, 60);
        const double before = shown;
        shown = wake + (i == 5 ? kLate : kPresent);
        pacer.Shown(shown);
        if (i > 0) gaps.push_back(shown - before);
        start = shown;
    }
    for (size_t i = 0; i < gaps.size(); ++i) {
        EXPECT_GT(gaps[i], kPeriod - 0.002) << "gap " << i;
        if (i != 4) {  // the late frame's own gap is long
            EXPECT_LT(gaps[i], kPeriod + 0.001) << "gap " << i;
        }
    }
    EXPECT_NEAR(shown, 12 * kPeriod + kPresent, 1e-9) << "back on the schedule";
}

// Presents slow for a while (a busy display server) keep the frames within a few
// milliseconds of the schedule: the rate holds, the short gaps come back instead.
TEST(FramePacerTest, SlowPresentsForAWhileCostNoFrames) {
    constexpr double kPeriod = 1.0 / 60;
    app::FramePacer pacer;
    double start = 0, shown = 0;
    for (int i = 0; i < 60; ++i) {
        const double wake = pacer.WakeAt(start, start + 0.004, 0, 60, 60);
        EXPECT_LE(wake, (i + 1) * kPeriod + 0.004 + 1e-9) << "frame " << i;
        shown = wake + (i < 5 || i % 2 ? 0.0005 : 0.005);  // from the sixth, every other present slow
        pacer.Shown(shown);
        start = shown;
    }
}

}  // namespace
