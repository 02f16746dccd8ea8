// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

double FramePacer::FramePeriod(double frameStart, int displaySync, int frameRateCap, int refreshRate) {
    if (displaySync != syncAskedFor_) {
        syncAskedFor_ = displaySync;
        gapsSeen_ = 0;
        unsynced_ = false;
    }
    const double gap = lastStart_ >= 0 ? frameStart - lastStart_ : 0;
    lastStart_ = frameStart;
    if (displaySync <= 0) return frameRateCap > 0 ? 1.0 / frameRateCap : 0;
    const double wanted = static_cast<double>(displaySync) / (refreshRate > 0 ? refreshRate : 60);
    // With displaySync 1 at 60 Hz, 30 gaps averaging under about 14.2 ms turn pacing on, and it
    // stays on until displaySync changes.
    if (!unsynced_ && gap > 0) {
        averageGap_ = gapsSeen_ == 0 ? gap : averageGap_ * 0.9 + gap * 0.1;
        // A display that holds presents makes frames a refresh apart; well short of that, it does not.
        unsynced_ = ++gapsSeen_ >= kFramesToLearn && averageGap_ < 0.85 * wanted;
    }
    return unsynced_ ? wanted : 0;
}

double FramePacer::WakeAt(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate) {
    const double period = FramePeriod(frameStart, displaySync, frameRateCap, refreshRate);
    if (period <= 0) return wakeAt_ = wokeAt_ = -1;
    double next = (wakeAt_ >= 0 ? wakeAt_ : frameStart) + period;
    // More than a frame behind (a stall, a window being dragged): the schedule starts again
    // rather than hurrying frames out to catch up.
    if (now - next > period) next = now;
    wakeAt_ = next;
    // After a frame shown late, the schedule is caught up with gaps a little short of a
    // period, not with one short gap that shows as a stutter as much as the long one; never
    // more than kMostBehind behind it, so that a run of slow presents costs no frames.
    if (shownAt_ >= 0 && presentTakes_ >= 0)
        next = std::max(next, std::min(shownAt_ + period - presentTakes_ - kCatchUp, next + kMostBehind));
    return wokeAt_ = next;
}

void FramePacer::Shown(double at) {
    if (wokeAt_ >= 0 && at >= wokeAt_) {
        // Drops at once to a quicker present, and rises slowly (0.1 ms a frame) past the one
        // slow present that a busy display server makes now and then.
        const double took = at - wokeAt_;
        presentTakes_ = presentTakes_ < 0 ? took : std::min(took, presentTakes_ + 0.0001);
    }
    shownAt_ = at;
}

void FramePacer::Wait(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate) {
    const double wake = WakeAt(frameStart, now, displaySync, frameRateCap, refreshRate);
    // A sleep to the microsecond: whole milliseconds, rounded, made frames 16 or 17 ms apart
    // besides what the system added.
    if (wake > now) std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
}

}  // namespace app
