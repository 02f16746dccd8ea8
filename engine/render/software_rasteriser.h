// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {

class PremultipliedImage;
class TouchedTiles;

// Draws textured quads into an RGBA frame in memory, for renderers without a GPU: SDL's
// software renderer rotates a whole copy of the image for every rotated sprite, this maps
// each covered frame pixel back into the image instead. A turned or scaled image is filtered
// between texels and its sides smoothed; upright at scale 1 it is copied texel for texel.
// Blending matches SDL's own blitters to within a step or two. No allocation while drawing:
// the frame is kept between frames.
class SoftwareRasteriser {
public:
    // Corners in screen pixels, origin bottom left: bottom-left, bottom-right, top-right, top-left.
    using Quad = std::array<Vec2, 4>;
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // Pixels x0 <= x < x1 of rows y0 <= row < y1 from the top.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    SoftwareRasteriser();
    ~SoftwareRasteriser();
    SoftwareRasteriser(SoftwareRasteriser&&) noexcept;
    SoftwareRasteriser& operator=(SoftwareRasteriser&&) noexcept;

    // Draws into a frame of its own; resizes (and so allocates) only when the size changes.
    void Resize(int width, int height);
    // Draws into someone else's pixels from now on (a window's surface), rows `width` apart;
    // its own frame is let go.
    void DrawOn(uint32_t* pixels, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes in the order of the images drawn (PremultipliedImage), rows from the top.
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(frame_); }
    int pitch() const { return width_ * 4; }

    void Clear(Tint colour);
    // Limits drawing to x0 <= x < x1, y0 <= y < y1 in rows from the top; clamped to the frame.
    void SetClip(int x0, int y0, int x1, int y1);
    void ClearClip() { SetClip(0, 0, width_, height_); }
    Area clip() const { return {clipX0_, clipY0_, clipX1_, clipY1_}; }
    // The image's bottom-left pixel lands on the quad's first corner. Additive adds the tinted
    // colour, else it blends over.
    void Draw(const PremultipliedImage& image, const Quad& quad, Tint tint, bool additive);
    // Changes whenever the frame's pixels may be other than what was drawn into it (a new size,
    // someone else's pixels): what was laid before is then not there.
    uint64_t generation() const { return generation_; }
    // Copies `from`, which holds `area` of the frame, `stride` pixels a row, into the tiles drawn
    // on since ForgetTouched (inside the clip), and forgets them: an opaque image laid again
    // where it lay before, but for what was drawn over it since.
    void LayTouched(const uint32_t* from, int stride, Area area);
    void ForgetTouched();
    // Draws as Draw would on this frame, into `buffer` instead: it holds `area` of the frame's
    // plane (which may reach past the frame's edges), `stride` pixels a row; only `clip`, inside
    // `area`, is drawn. The pixels come out as a draw on the frame with that clip lays them.
    void DrawInto(uint32_t* buffer, int stride, Area area, Area clip, const PremultipliedImage& image, const Quad& quad,
                  Tint tint, bool additive) const;

private:
    void NewFrame(uint32_t* pixels, int width, int height);

    std::vector<uint32_t> pixels_;  // its own frame, if it draws into one
    uint32_t* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    uint64_t generation_ = 0;
    std::unique_ptr<TouchedTiles> touched_;
};

}  // namespace engine
