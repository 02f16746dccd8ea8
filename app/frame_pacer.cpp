// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_pacer.h"

#include <SDL.h>

#include <cmath>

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
    if (!unsynced_ && gap > 0) {
        averageGap_ = gapsSeen_ == 0 ? gap : averageGap_ * 0.9 + gap * 0.1;
        // A display that holds presents makes frames a refresh apart; well short of that, it does not.
        unsynced_ = ++gapsSeen_ >= kFramesToLearn && averageGap_ < 0.85 * wanted;
    }
    return unsynced_ ? wanted : 0;
}

void FramePacer::Wait(double frameStart, double now, int displaySync, int frameRateCap, int refreshRate) {
    const double wait = FramePeriod(frameStart, displaySync, frameRateCap, refreshRate) - (now - frameStart);
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000)));
}

}  // namespace app
