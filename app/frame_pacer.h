// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Holds the windowed loop to the rate the game wishes: its frame-rate cap when it does not
// ask for display sync, and the display's rate when it does but presenting returns at once
// (a driver that ignores the request, a window without a GPU), which would otherwise run
// the loop flat out.
class FramePacer {
public:
    // Before presenting: waits what is left of the frame that started at `frameStart` (seconds
    // on the same clock as `now`). `displaySync` and `frameRateCap` are the clock's wishes.
    void Wait(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate);
    // When the frame that started at `frameStart` is to end, on the same clock: a steady
    // schedule a period apart, so a long frame is followed by a short wait and frames are shown
    // evenly; negative when nothing holds the loop back. A frame shown late (the display server
    // was slow to take it) is followed by one at most kCatchUp short of a period after it, and
    // the rest of the lateness is made up over the frames after, not in one short gap; the
    // frames keep within kMostBehind of the schedule, so its rate holds.
    double WakeAt(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate);
    // The frame was shown at `at`, on the same clock, once presenting returned.
    void Shown(double at);
    // The loop is timed by this pacer rather than by the display.
    bool pacingDisplaySync() const { return unsynced_; }

private:
    // Frames watched before deciding that presenting does not wait for the display.
    static constexpr int kFramesToLearn = 30;
    // What a gap may be short of a period, besides presenting's own time: about what a wake-up
    // is late by on a busy machine.
    static constexpr double kCatchUp = 0.0015;
    static constexpr double kMostBehind = 0.004;
    double FramePeriod(double frameStart, int displaySync, int frameRateCap, int refreshRate);

    int syncAskedFor_ = 0;
    double wakeAt_ = -1;  // the schedule's last point; negative when there is none
    double wokeAt_ = -1;  // the last wake asked for, on or after the schedule's point
    double shownAt_ = -1;  // when the last frame was shown; negative when not known
    double presentTakes_ = -1;  // about the least time lately from a wake to the frame shown
    double lastStart_ = -1;
    double averageGap_ = 0;
    int gapsSeen_ = 0;
    bool unsynced_ = false;
};

}  // namespace app
