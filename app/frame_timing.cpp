// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_timing.h"

#include <cstdio>

namespace app {

// Turns the summed seconds into mean milliseconds: 0.0204 s over 600 frames gives 0.034. Without
// frames it divides by 1, not zero.
std::string FrameTiming::Report() const {
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    char line[160];
    std::snprintf(line, sizeof line, "timing: %ld frames, step %.3f ms, draw %.3f ms a frame (means)", frames,
                  stepSeconds * 1000 / n, drawSeconds * 1000 / n);
    return line;
}

}  // namespace app
