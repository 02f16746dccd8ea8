// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace app {

// What a run's frames cost, for --timing: the world's step and the drawing apart.
struct FrameTiming {
    long frames = 0;
    double stepSeconds = 0, drawSeconds = 0;

    // "timing: 600 frames, step 0.034 ms, draw 3.700 ms a frame (means)".
    std::string Report() const;
};

}  // namespace app
