// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

void FrameTiming::Shown(double seconds) {
    if (lastShown_ >= 0) {
        const double gap = seconds - lastShown_;
        const auto bin = static_cast<long>(std::floor(gap * 10000));
        ++gaps_[static_cast<size_t>(std::clamp(bin, 0L, static_cast<long>(kBins - 1)))];
        ++gapCount_;
        longestGap_ = std::max(longestGap_, gap);
    }
    lastShown_ = seconds;
}

// In milliseconds, at the middle of the bin where that share of the gaps is reached.
double FrameTiming::Percentile(double share) const {
    const auto wanted = static_cast<long>(std::ceil(share * static_cast<double>(gapCount_)));
    long seen = 0;
    for (int bin = 0; bin < kBins; ++bin)
        if ((seen += gaps_[static_cast<size_t>(bin)]) >= std::max(1L, wanted)) return (bin + 0.5) / 10;
    return (kBins - 0.5) / 10;
}

std::string FrameTiming::Report() const {
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    char line[256];
    int used = std::snprintf(line, sizeof line, "timing: %ld frames, step %.3f ms, draw %.3f ms a frame (means)",
                             frames, stepSeconds * 1000 / n, drawSeconds * 1000 / n);
    if (gapCount_ > 0 && used > 0 && used < static_cast<int>(sizeof line))
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                      "; shown every %.2f ms (median; 5th and 95th percentiles %.2f and %.2f, longest %.2f)",
                      Percentile(0.5), Percentile(0.05), Percentile(0.95), longestGap_ * 1000);
    return line;
}

}  // namespace app
