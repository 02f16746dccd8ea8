// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>

namespace app {

// What a run's frames cost, for --timing: the world's step and the drawing apart, and how
// evenly the frames were shown.
struct FrameTiming {
    long frames = 0;
    double stepSeconds = 0, drawSeconds = 0;

    // A frame shown at this time (seconds): the gap since the one before is counted.
    void Shown(double seconds);
    // "timing: 600 frames, step 0.034 ms, draw 3.700 ms a frame (means); shown every 16.7 ms
    // (median; 5th and 95th percentiles 16.5 and 16.9, longest 18.1)".
    std::string Report() const;

private:
    // Gaps in tenths of a millisecond, the last bin holding every longer one: counted without
    // keeping a list that grows with the run.
    static constexpr int kBins = 1000;
    double Percentile(double share) const;

    std::array<long, kBins> gaps_{};
    long gapCount_ = 0;
    double lastShown_ = -1, longestGap_ = 0;
};

}  // namespace app
