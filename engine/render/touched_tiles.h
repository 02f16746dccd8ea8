// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/software_rasteriser.h"

namespace engine {

// Which tiles of a frame have been drawn on since they were last forgotten, so that what
// lies under them can be laid again there alone: a backdrop that did not move is put back
// under last frame's sprites, not over the whole frame.
class TouchedTiles {
public:
    static constexpr int kSide = 32;  // pixels

    // Everything touched, at this frame size.
    void Reset(int width, int height);
    void Touch(SoftwareRasteriser::Area area);
    void TouchAll();
    void Forget();
    // Calls `each(area)` for every run of touched tiles along a row of tiles, cut to `within`.
    template <class Each>
    void ForEachRun(SoftwareRasteriser::Area within, Each&& each) const {
        for (int ty = 0; ty < rows_; ++ty)
            for (int tx = 0; tx < columns_;) {
                if (!touched_[ty * columns_ + tx]) {
                    ++tx;
                    continue;
                }
                const int first = tx;
                while (tx < columns_ && touched_[ty * columns_ + tx]) ++tx;
                const SoftwareRasteriser::Area run{std::max(first * kSide, within.x0), std::max(ty * kSide, within.y0),
                                                   std::min(tx * kSide, within.x1), std::min((ty + 1) * kSide, within.y1)};
                if (!run.empty()) each(run);
            }
    }

private:
    std::vector<uint8_t> touched_;
    int columns_ = 0, rows_ = 0;
};

}  // namespace engine
