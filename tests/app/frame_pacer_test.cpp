// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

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

}  // namespace
