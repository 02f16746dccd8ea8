// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/premultiplied_image.h"
#include "engine/render/raster_path.h"

// The geometry of a draw, shared by every drawing path: which frame pixels a quad covers,
// where each row's span lies in the image, and how much of a pixel at a side is covered.
// A path only lays spans of pixels; only its own file sees its instructions.
namespace engine::raster {

// Texel offsets are worked out in sixteen-bit lanes, which bounds an image's side.
constexpr int kMaxSide = 16384;

// What a path needs to lay a draw's spans: the image, the steps through it, the tint.
struct SpanSetup {
    const uint32_t* framed;  // the framed image's top-left texel
    int stride;
    int64_t stepS, stepT;    // 16.16 texels per frame pixel along a row
    uint16_t tint[4];        // r, g, b, a, each 0..256 and premultiplied by the tint's alpha
    bool filtered, tinted, additive;
};

// Half away from zero, as llround, without its call.
inline int64_t Rounded(double v) { return static_cast<int64_t>(v + std::copysign(0.5, v)); }

// The steps i where 0 <= start + step * i < limit, for a start that changes from row to row
// and a step and limit fixed for the draw: everything but the start is worked out once, so a
// row pays a multiply, two adds and a min and a max. Rounding may keep a step just outside,
// which the caller trims in exact arithmetic.
class StepLimit {
public:
    StepLimit(float step, float limit) : flat_(std::fabs(step) < 1e-9f), limit_(limit) {
        if (flat_) return;
        inverse_ = 1 / step;
        (step < 0 ? low_ : high_) = limit * inverse_;
    }
    void Narrow(float start, float& from, float& to) const {
        if (flat_) {
            if (start < 0 || start >= limit_) to = -1;
            return;
        }
        const float at = -start * inverse_;
        from = std::max(from, at + low_), to = std::min(to, at + high_);
    }

private:
    bool flat_;
    float limit_, inverse_ = 0, low_ = 0, high_ = 0;
};

// Draws one quad with the path's Spans, made once per draw from a SpanSetup:
//   Run(out, n, s, t): n fully covered pixels from the image point s, t (16.16) on;
//   Covered(out, s, t, cover): one filtered pixel at a side, cover of 256 covered.
// Always inlined, so that a path built for more than one processor builds this with it.
template <class Spans>
[[gnu::always_inline]] inline void DrawRows(const Frame& frame, const PremultipliedImage& image,
                                            const SoftwareRasteriser::Quad& quad, SoftwareRasteriser::Tint tint,
                                            bool additive) {
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || tint.a == 0 || image.clear()) return;
    // A broken transform (a zero or infinite scale somewhere above) draws nothing.
    for (const Vec2& c : quad)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    Vec2 across = quad[1] - quad[0], up = quad[3] - quad[0];
    if (across.Length() < 1e-3f || up.Length() < 1e-3f) return;
    float det = across.x * up.y - across.y * up.x;
    if (std::fabs(det) < 1e-6f) return;

    // The image column s and its row from the top t are affine in the frame's x and y (y up).
    const float sdx = w * up.y / det, sdy = -w * up.x / det;
    const float tdx = h * across.y / det, tdy = -h * across.x / det;
    auto imageAt = [&](float x, float y, float& s, float& t) {
        float dx = x - quad[0].x, dy = y - quad[0].y;
        s = sdx * dx + sdy * dy;
        t = h + tdx * dx + tdy * dy;
    };

    // A pixel reads the texels whose centres lie within one texel of its point, each way: past
    // that octagon about the image's content every texel it reads is clear. Inside the image too,
    // as spans must be; rounding at the ends is settled by the exact trim below.
    const PremultipliedImage::Content& c = image.content();
    const struct {
        float left, right, top, bottom, sumLow, sumHigh, differenceLow, differenceHigh;
    } shown{std::max(c.left - 0.5f, 0.f), std::min(c.right + 1.5f, static_cast<float>(w)),
            std::max(c.top - 0.5f, 0.f), std::min(c.bottom + 1.5f, static_cast<float>(h)),
            c.sumLow - 1.f, c.sumHigh + 3.f, c.differenceLow - 2.f, c.differenceHigh + 2.f};
    const StepLimit inS(sdx, shown.right - shown.left), inT(tdx, shown.bottom - shown.top);
    const StepLimit inSum(sdx + tdx, shown.sumHigh - shown.sumLow);
    const StepLimit inDifference(sdx - tdx, shown.differenceHigh - shown.differenceLow);

    float minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
    for (const Vec2& c : quad) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    auto toInt = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int x0 = toInt(std::floor(minX), frame.clipX0, frame.clipX1);
    const int x1 = toInt(std::ceil(maxX), frame.clipX0, frame.clipX1);
    const int row0 = toInt(std::floor(frame.height - maxY), frame.clipY0, frame.clipY1);
    const int row1 = toInt(std::ceil(frame.height - minY), frame.clipY0, frame.clipY1);
    if (x0 >= x1) return;

    // 16.16 fixed point steps: exact sums, so a span whose two ends fall inside the image
    // has every pixel inside it, and nothing reads outside the framed image.
    constexpr double kOne = 65536.0;
    const int64_t stepS = Rounded(sdx * kOne), stepT = Rounded(tdx * kOne);
    const int64_t limitS = int64_t{w} << 16, limitT = int64_t{h} << 16;
    auto inside = [&](int64_t s, int64_t t) { return s >= 0 && s < limitS && t >= 0 && t < limitT; };

    auto scale = [](unsigned v) { return static_cast<uint16_t>(v + (v >> 7)); };  // 0..255 to 0..256
    const unsigned ta = tint.a;
    // Upright at scale 1 the image is copied texel for texel; turned or scaled it is filtered
    // (nearest texels would give it stepped edges) and its sides smoothed.
    const bool filtered = !(std::fabs(std::fabs(sdx) - 1) < 1e-4f && std::fabs(sdy) < 1e-4f &&
                            std::fabs(tdx) < 1e-4f && std::fabs(std::fabs(tdy) - 1) < 1e-4f);
    const Spans spans(SpanSetup{image.framed(),
                                image.stride(),
                                stepS,
                                stepT,
                                {scale(tint.r * ta / 255), scale(tint.g * ta / 255), scale(tint.b * ta / 255), scale(ta)},
                                filtered,
                                ta != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255,
                                additive});

    // Opaque, untinted and laid texel for texel: each row's span is a copy of the image's.
    const bool copied = !filtered && !additive && ta == 255 && tint.r == 255 && tint.g == 255 && tint.b == 255 &&
                        image.opaque() && stepS == int64_t{1} << 16 && stepT == 0;
    const bool smoothSides = filtered && !image.faintBorder();
    // Texels per frame pixel across each pair of sides: within one pixel of a side a pixel is
    // only partly covered, so the outline does not step either.
    const float edgeS = std::sqrt(sdx * sdx + sdy * sdy), edgeT = std::sqrt(tdx * tdx + tdy * tdy);
    const float pixelsPerS = 1 / (edgeS * 65536), pixelsPerT = 1 / (edgeT * 65536);
    const StepLimit innerS(sdx, w - 2 * edgeS), innerT(tdx, h - 2 * edgeT);
    auto layCovered = [&](uint32_t* out, int64_t s, int64_t t) {
        const float fromSides = std::min(static_cast<float>(std::min(s, limitS - s)) * pixelsPerS,
                                         static_cast<float>(std::min(t, limitT - t)) * pixelsPerT);
        spans.Covered(out, s, t, std::clamp(static_cast<int>(fromSides * 256 + 128), 0, 256));
    };

    for (int row = row0; row < row1; ++row) {
        float sf, tf;
        imageAt(x0 + 0.5f, frame.height - row - 0.5f, sf, tf);
        float from = 0, to = static_cast<float>(x1 - x0);
        inS.Narrow(sf - shown.left, from, to);
        inT.Narrow(tf - shown.top, from, to);
        inSum.Narrow(sf + tf - shown.sumLow, from, to);
        inDifference.Narrow(sf - tf - shown.differenceLow, from, to);
        if (from > to) continue;
        // One step of slack each way: the exact trim below settles the ends.
        int lo = std::max(0, static_cast<int>(from) - 1), hi = std::min(x1 - x0, static_cast<int>(to) + 2);
        const int64_t s0 = Rounded(sf * kOne), t0 = Rounded(tf * kOne);
        while (lo < hi && !inside(s0 + stepS * lo, t0 + stepT * lo)) ++lo;
        while (hi > lo && !inside(s0 + stepS * (hi - 1), t0 + stepT * (hi - 1))) --hi;
        if (lo >= hi) continue;
        uint32_t* line = frame.At(x0, row);
        if (copied) {
            const int64_t s = s0 + stepS * lo;
            std::memcpy(line + lo, image.framed() + ((t0 >> 16) + 1) * image.stride() + (s >> 16) + 1,
                        static_cast<size_t>(hi - lo) * sizeof(uint32_t));
            continue;
        }
        // The next row's span lies about under this one: asking for its pixels now hides the
        // wait for a frame larger than the caches behind this row's work.
        if (row + 1 < row1)
            for (int i = lo; i < hi; i += 16) __builtin_prefetch(line + frame.stride + i);
        // The pixels at least one pixel inside every side, found as the span was; the rest
        // of the span, at its two ends, is smoothed.
        int inLo = lo, inHi = hi;
        if (smoothSides) {
            float innerFrom = static_cast<float>(lo), innerTo = static_cast<float>(hi - 1);
            innerS.Narrow(sf - edgeS, innerFrom, innerTo);
            innerT.Narrow(tf - edgeT, innerFrom, innerTo);
            inLo = std::clamp(static_cast<int>(std::ceil(innerFrom)), lo, hi);
            inHi = innerFrom > innerTo ? inLo : std::clamp(static_cast<int>(std::floor(innerTo)) + 1, inLo, hi);
            for (int i = lo; i < inLo; ++i) layCovered(line + i, s0 + stepS * i, t0 + stepT * i);
            for (int i = inHi; i < hi; ++i) layCovered(line + i, s0 + stepS * i, t0 + stepT * i);
        }
        if (inLo < inHi) spans.Run(line + inLo, inHi - inLo, s0 + stepS * inLo, t0 + stepT * inLo);
    }
}

}  // namespace engine::raster
