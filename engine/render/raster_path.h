// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "engine/render/software_rasteriser.h"

namespace engine::raster {

// The frame a draw writes into, rows from the top, and its clip.
struct Frame {
    uint32_t* pixels;
    int width, height;
    int clipX0, clipY0, clipX1, clipY1;
};

// The two ways of drawing a quad: SSE2 (wasm SIMD in a browser), and plain C++ for any other
// processor. The build picks one for SoftwareRasteriser (tools/raster_path.cmake); the tests
// also get the plain one beside SSE2 and hold them to the same pixels.
void DrawSse2(const Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
              SoftwareRasteriser::Tint tint, bool additive);
void DrawScalar(const Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
                SoftwareRasteriser::Tint tint, bool additive);

}  // namespace engine::raster
