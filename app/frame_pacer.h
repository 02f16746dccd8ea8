// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Holds the windowed loop to the rate the game wishes: its frame-rate cap when it does not
// ask for display sync, and the display's rate when it does but presenting returns at once
// (a driver that ignores the request, a window without a GPU), which would otherwise run
// the loop flat out.
class FramePacer {
public:
    // After presenting: waits what is left of the frame that started at `frameStart` (seconds
    // on the same clock as `now`). `displaySync` and `frameRateCap` are the clock's wishes.
    void Wait(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate);
    // The loop is timed by this pacer rather than by the display.
    bool pacingDisplaySync() const { return unsynced_; }

private:
    // Frames watched before deciding that presenting does not wait for the display.
    static constexpr int kFramesToLearn = 30;
    double FramePeriod(double frameStart, int displaySync, int frameRateCap, int refreshRate);

    int syncAskedFor_ = 0;
    double lastStart_ = -1;
    double averageGap_ = 0;
    int gapsSeen_ = 0;
    bool unsynced_ = false;
};

}  // namespace app
