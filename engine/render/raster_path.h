// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/software_rasteriser.h"

namespace engine::raster {

// The frame a draw writes into, rows from the top, and its clip. Its buffer may hold only a
// part of the frame's plane, or more than the frame: a copy of a large image made once lies
// partly outside the screen, and is drawn in the screen's coordinates so that the pixels it
// shares with the screen come out exactly as a draw on the screen would lay them.
struct Frame {
    uint32_t* pixels;  // the buffer's first pixel: column `left`, row `top`
    int width, height;  // the plane: rows count down from `height` pixels up
    int clipX0, clipY0, clipX1, clipY1;  // inside the buffer
    int stride = width;  // pixels from a buffer row to the next
    int left = 0, top = 0;

    uint32_t* At(int x, int row) const { return pixels + static_cast<std::ptrdiff_t>(row - top) * stride + (x - left); }
};

// The two ways of drawing a quad: SSE2 (wasm SIMD in a browser), and plain C++ for any other
// processor. The build picks one for SoftwareRasteriser (tools/raster_path.cmake); the tests
// also get the plain one beside SSE2 and hold them to the same pixels.
void DrawSse2(const Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
              SoftwareRasteriser::Tint tint, bool additive);
void DrawScalar(const Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
                SoftwareRasteriser::Tint tint, bool additive);

}  // namespace engine::raster
