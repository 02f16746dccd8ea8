// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace engine {

// Frame timing as the game reads it. The frame counter starts at 1 in the first frame.
struct Clock {
    float frameSeconds = 0;
    double seconds = 0;
    int64_t frame = 0;
    // Of the screen the game is shown on; 60 when there is none.
    int refreshRate = 60;
    // Wishes of the game, honoured by the windowed frame loop: -1 = as fast as the display.
    int frameRateCap = -1;
    int displaySync = 1;
    // When above 0 every frame lasts exactly this long (headless runs, tests).
    double fixedFrameSeconds = 0;

    void Advance(double dt) {
        frameSeconds = static_cast<float>(dt);
        seconds += dt;
        ++frame;
    }
};

}  // namespace engine
