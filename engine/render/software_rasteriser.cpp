// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/software_rasteriser.h"

#include <algorithm>
#include <cstring>

#include "engine/render/raster_path.h"

namespace engine {
namespace {
void Lay(const raster::Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
         SoftwareRasteriser::Tint tint, bool additive) {
#ifdef STARWRAP_RASTER_SSE2
    raster::DrawSse2(frame, image, quad, tint, additive);
#else
    raster::DrawScalar(frame, image, quad, tint, additive);
#endif
}
}  // namespace

void SoftwareRasteriser::Resize(int width, int height) {
    width = std::max(width, 0), height = std::max(height, 0);
    if (width != width_ || height != height_ || frame_ != pixels_.data()) {
        width_ = width, height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
        frame_ = pixels_.data();
    }
    ClearClip();
}

void SoftwareRasteriser::DrawOn(uint32_t* pixels, int width, int height) {
    if (!pixels_.empty()) std::vector<uint32_t>().swap(pixels_);
    frame_ = pixels, width_ = std::max(width, 0), height_ = std::max(height, 0);
    ClearClip();
}

void SoftwareRasteriser::Clear(Tint colour) {
    uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    std::fill(frame_, frame_ + static_cast<size_t>(width_) * height_, packed);
}

void SoftwareRasteriser::SetClip(int x0, int y0, int x1, int y1) {
    clipX0_ = std::clamp(x0, 0, width_), clipX1_ = std::clamp(x1, clipX0_, width_);
    clipY0_ = std::clamp(y0, 0, height_), clipY1_ = std::clamp(y1, clipY0_, height_);
}

void SoftwareRasteriser::Draw(const PremultipliedImage& image, const Quad& quad, Tint tint, bool additive) {
    Lay({frame_, width_, height_, clipX0_, clipY0_, clipX1_, clipY1_}, image, quad, tint, additive);
}

void SoftwareRasteriser::DrawInto(uint32_t* buffer, int stride, Area area, Area clip, const PremultipliedImage& image,
                                  const Quad& quad, Tint tint, bool additive) const {
    clip = {std::max(clip.x0, area.x0), std::max(clip.y0, area.y0), std::min(clip.x1, area.x1),
            std::min(clip.y1, area.y1)};
    if (clip.empty()) return;
    Lay({buffer, width_, height_, clip.x0, clip.y0, clip.x1, clip.y1, stride, area.x0, area.y0}, image, quad, tint,
        additive);
}

}  // namespace engine
