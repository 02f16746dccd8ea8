// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/scaled_copy.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {
// A size within this of the copy's, in pixels, is the copy's: a quad moved by a shake is
// rounded a little differently.
constexpr float kSameSize = 1e-3f;
// How far past the frame a copy may reach, as a share of the frame's side.
constexpr float kMostPast = 0.25f;

Vec2 Across(const SoftwareRasteriser::Quad& q) { return q[1] - q[0]; }
Vec2 Up(const SoftwareRasteriser::Quad& q) { return q[3] - q[0]; }
bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < kSameSize && std::fabs(a.y - b.y) < kSameSize; }

// The pixels a quad's box touches, rows from the top of a plane `height` pixels high.
SoftwareRasteriser::Area Touched(const SoftwareRasteriser::Quad& q, int height) {
    const float h = static_cast<float>(height);
    return {static_cast<int>(std::floor(q[0].x)), static_cast<int>(std::floor(h - q[3].y)),
            static_cast<int>(std::ceil(q[1].x)), static_cast<int>(std::ceil(h - q[0].y))};
}

// The pixels whose centres lie a pixel or more inside a quad's box: every one of them fully
// covered (at half a pixel the side's smoothing may take a 256th off), so an opaque image's
// copy of them is opaque too and laid as rows.
SoftwareRasteriser::Area Inner(const SoftwareRasteriser::Quad& q, int height) {
    const float h = static_cast<float>(height);
    return {static_cast<int>(std::ceil(q[0].x + 0.5f)), static_cast<int>(std::ceil(h - q[3].y + 0.5f)),
            static_cast<int>(std::floor(q[1].x - 0.5f)), static_cast<int>(std::floor(h - q[0].y - 0.5f))};
}

SoftwareRasteriser::Area Overlap(SoftwareRasteriser::Area a, SoftwareRasteriser::Area b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Same(SoftwareRasteriser::Area a, SoftwareRasteriser::Area b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool Inside(SoftwareRasteriser::Area inner, SoftwareRasteriser::Area outer) {
    return inner.empty() ||
           (inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1);
}
}  // namespace

bool ScaledCopy::Suits(const Quad& q, int frameWidth, int frameHeight) {
    const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
    const float width = q[1].x - q[0].x, height = q[3].y - q[0].y;
    if (!upright || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return false;
    const float w = static_cast<float>(frameWidth), h = static_cast<float>(frameHeight);
    return width * height >= 0.25f * w * h && q[0].x >= -kMostPast * w && q[0].y >= -kMostPast * h &&
           q[2].x <= (1 + kMostPast) * w && q[2].y <= (1 + kMostPast) * h;
}

bool ScaledCopy::Wants(int version, const Quad& quad) {
    // Drawn at two sizes in one frame, it stays at the first: the other is drawn plainly, not
    // made afresh twice a frame.
    const bool again = std::exchange(used_, true);
    if (version_ != version || !SameSize(quad)) return !again;
    if (quad == madeAt_) return false;
    framesAtLast_ = quad == lastAt_ ? framesAtLast_ + 1 : 1;
    lastAt_ = quad;
    return framesAtLast_ >= kFramesToSettle;
}

void ScaledCopy::Make(const SoftwareRasteriser& frame, const PremultipliedImage& image, int version,
                      const Quad& quad) {
    version_ = version, madeAt_ = lastAt_ = quad, framesAtLast_ = 0, laidOn_ = 0;
    area_ = image.opaque() ? Inner(quad, frame.height()) : Touched(quad, frame.height());
    // The part inside the frame's clip is drawn with that clip, as a plain draw of the frame
    // would be, so its pixels are that draw's to the bit; the rest, seen only when the copy
    // moves, around it.
    const SoftwareRasteriser::Area a = area_, c = Overlap(frame.clip(), area_);
    copy_.Paint(a.x1 - a.x0, a.y1 - a.y0, [&](uint32_t* texels, int stride) {
        if (c.empty()) return frame.DrawInto(texels, stride, a, a, image, quad, {}, false);
        for (const SoftwareRasteriser::Area& piece :
             {SoftwareRasteriser::Area{a.x0, a.y0, a.x1, c.y0}, SoftwareRasteriser::Area{a.x0, c.y1, a.x1, a.y1},
              SoftwareRasteriser::Area{a.x0, c.y0, c.x0, c.y1}, SoftwareRasteriser::Area{c.x1, c.y0, a.x1, c.y1}, c})
            frame.DrawInto(texels, stride, a, piece, image, quad, {}, false);
    });
}

bool ScaledCopy::SameSize(const Quad& quad) const {
    return Near(Across(quad), Across(madeAt_)) && Near(Up(quad), Up(madeAt_));
}

bool ScaledCopy::Lay(SoftwareRasteriser& frame, const Quad& quad) {
    const int dx = static_cast<int>(std::lround(quad[0].x - madeAt_[0].x));
    const int dy = static_cast<int>(std::lround(quad[0].y - madeAt_[0].y));
    const SoftwareRasteriser::Area moved{area_.x0 + dx, area_.y0 - dy, area_.x1 + dx, area_.y1 - dy};
    if (version_ < 0 || !SameSize(quad) || !Inside(Overlap(Touched(quad, frame.height()), frame.clip()), moved))
        return false;
    const SoftwareRasteriser::Area clip = frame.clip();
    if (copy_.opaque() && laidOn_ == frame.generation() && Same(laidAt_, moved) && Same(laidClip_, clip)) {
        frame.LayTouched(copy_.framed() + copy_.stride() + 1, copy_.stride(), moved);
        return true;
    }
    const float h = static_cast<float>(frame.height());
    const float x0 = static_cast<float>(moved.x0), x1 = static_cast<float>(moved.x1);
    const float y0 = h - static_cast<float>(moved.y1), y1 = h - static_cast<float>(moved.y0);
    frame.Draw(copy_, {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}, {}, false);
    frame.ForgetTouched();
    laidOn_ = frame.generation(), laidAt_ = moved, laidClip_ = clip;
    return true;
}

bool ScaledCopy::TakeUsed() { return std::exchange(used_, false); }

}  // namespace engine
