// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/software_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/raster_path.h"
#include "engine/render/touched_tiles.h"

namespace engine {
namespace {
// Draw and DrawInto both end here, so one build sends them down the same path; a copy made in a
// buffer can match a draw on the frame only because of that.
void Lay(const raster::Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
         SoftwareRasteriser::Tint tint, bool additive) {
#ifdef STARWRAP_RASTER_SSE2
    raster::DrawSse2(frame, image, quad, tint, additive);
#else
    raster::DrawScalar(frame, image, quad, tint, additive);
#endif
}
// Told apart across rasterisers too, so a copy laid on one is never taken to lie on another.
uint64_t NextGeneration() {
    // The first number given is 1, so the 0 a rasteriser holds before its first frame equals no
    // real generation.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

SoftwareRasteriser::SoftwareRasteriser() : touched_(std::make_unique<TouchedTiles>()) {}
// Defined here, where TouchedTiles is a complete type: the unique_ptr could not delete it from the
// header's forward declaration.
SoftwareRasteriser::~SoftwareRasteriser() = default;
SoftwareRasteriser::SoftwareRasteriser(SoftwareRasteriser&&) noexcept = default;
SoftwareRasteriser& SoftwareRasteriser::operator=(SoftwareRasteriser&&) noexcept = default;

// Leaves the clip as it was, perhaps outside the new size, so both callers end with ClearClip.
void SoftwareRasteriser::NewFrame(uint32_t* pixels, int width, int height) {
    frame_ = pixels, width_ = width, height_ = height;
    generation_ = NextGeneration();
    touched_->Reset(width, height);
}

void SoftwareRasteriser::Resize(int width, int height) {
    width = std::max(width, 0), height = std::max(height, 0);
    // The pointer test catches a return from DrawOn at an unchanged size. When nothing differs,
    // the old pixels and the generation stay.
    if (width != width_ || height != height_ || frame_ != pixels_.data()) {
        pixels_.assign(static_cast<size_t>(width) * height, 0);
        NewFrame(pixels_.data(), width, height);
    }
    ClearClip();
}

void SoftwareRasteriser::DrawOn(uint32_t* pixels, int width, int height) {
    // Swapping with an empty vector gives the memory back, where clear() would keep its capacity.
    if (!pixels_.empty()) std::vector<uint32_t>().swap(pixels_);
    width = std::max(width, 0), height = std::max(height, 0);
    if (pixels != frame_ || width != width_ || height != height_) NewFrame(pixels, width, height);
    ClearClip();
}

void SoftwareRasteriser::Clear(Tint colour) {
    uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
    uint32_t packed;
    // Copying bytes keeps r, g, b, a in that order in memory on either endianness. The fill that
    // follows ignores the clip.
    std::memcpy(&packed, bytes, 4);
    std::fill(frame_, frame_ + static_cast<size_t>(width_) * height_, packed);
    touched_->TouchAll();
}

void SoftwareRasteriser::SetClip(int x0, int y0, int x1, int y1) {
    // The right edge is clamped from the left one, so a reversed range comes out empty: 50 to 20
    // on a width of 100 gives 50 to 50.
    clipX0_ = std::clamp(x0, 0, width_), clipX1_ = std::clamp(x1, clipX0_, width_);
    clipY0_ = std::clamp(y0, 0, height_), clipY1_ = std::clamp(y1, clipY0_, height_);
}

void SoftwareRasteriser::Draw(const PremultipliedImage& image, const Quad& quad, Tint tint, bool additive) {
    float minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
    for (const Vec2& c : quad) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    // Whatever it lays lies in its box (a broken transform's box is not finite, and lays nothing).
    if (std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY)) {
        // Clamped while still a float, since converting one outside int's range is undefined.
        auto within = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi))); };
        // Rows count down while the quad's y counts up, so maxY gives the top row. Rounding goes
        // outwards to take in partly covered pixels: at height 100, y from 10.5 to 30.2 marks rows
        // 69 up to, not including, 90.
        touched_->Touch({within(std::floor(minX), clipX0_, clipX1_), within(std::floor(height_ - maxY), clipY0_, clipY1_),
                         within(std::ceil(maxX), clipX0_, clipX1_), within(std::ceil(height_ - minY), clipY0_, clipY1_)});
    }
    Lay({frame_, width_, height_, clipX0_, clipY0_, clipX1_, clipY1_}, image, quad, tint, additive);
}

void SoftwareRasteriser::LayTouched(const uint32_t* from, int stride, Area area) {
    const Area within{std::max(area.x0, clipX0_), std::max(area.y0, clipY0_), std::min(area.x1, clipX1_),
                      std::min(area.y1, clipY1_)};
    touched_->ForEachRun(within, [&](Area run) {
        // Offsets into `from` count from the area's corner, which may lie off the frame: with a
        // corner at (-10, -5), frame pixel (0, 0) is read from row 5, column 10.
        for (int row = run.y0; row < run.y1; ++row)
            std::memcpy(frame_ + static_cast<size_t>(row) * width_ + run.x0,
                        from + static_cast<std::ptrdiff_t>(row - area.y0) * stride + (run.x0 - area.x0),
                        static_cast<size_t>(run.x1 - run.x0) * sizeof(uint32_t));
    });
    // Only after the copying, which needs the marks to find its runs.
    ForgetTouched();
}

void SoftwareRasteriser::ForgetTouched() { touched_->Forget(); }

void SoftwareRasteriser::DrawInto(uint32_t* buffer, int stride, Area area, Area clip, const PremultipliedImage& image,
                                  const Quad& quad, Tint tint, bool additive) const {
    // Cut to the buffer's area but not to the frame, so pixels past the frame's edges are drawn
    // too.
    clip = {std::max(clip.x0, area.x0), std::max(clip.y0, area.y0), std::min(clip.x1, area.x1),
            std::min(clip.y1, area.y1)};
    if (clip.empty()) return;
    Lay({buffer, width_, height_, clip.x0, clip.y0, clip.x1, clip.y1, stride, area.x0, area.y0}, image, quad, tint,
        additive);
}

}  // namespace engine
