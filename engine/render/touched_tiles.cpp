// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/touched_tiles.h"

#include <algorithm>

namespace engine {

// Keeps one byte per square tile of a frame, set by Touch and cleared by Forget. Reset rounds tile
// counts up, so 100 pixels take 4 columns, and starts with all tiles set.
void TouchedTiles::Reset(int width, int height) {
    columns_ = (std::max(width, 0) + kSide - 1) / kSide, rows_ = (std::max(height, 0) + kSide - 1) / kSide;
    touched_.assign(static_cast<size_t>(columns_) * rows_, 1);
}

void TouchedTiles::Touch(SoftwareRasteriser::Area a) {
    if (a.empty()) return;
    // x1 and y1 are exclusive, hence the - 1: a span from 30 to 64 touches tiles 0 and 1, not 2.
    const int x0 = std::max(a.x0 / kSide, 0), x1 = std::min((a.x1 - 1) / kSide, columns_ - 1);
    const int y0 = std::max(a.y0 / kSide, 0), y1 = std::min((a.y1 - 1) / kSide, rows_ - 1);
    for (int ty = y0; ty <= y1; ++ty)
        std::fill(touched_.begin() + ty * columns_ + x0, touched_.begin() + ty * columns_ + x1 + 1, 1);
}

void TouchedTiles::TouchAll() { std::fill(touched_.begin(), touched_.end(), 1); }

void TouchedTiles::Forget() { std::fill(touched_.begin(), touched_.end(), 0); }

}  // namespace engine
