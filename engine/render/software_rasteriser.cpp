#include "engine/render/software_rasteriser.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// On little-endian machines an RGBA32 pixel read as a number is 0xAABBGGRR, so red and blue,
// and green and alpha, can be blended two at a time.
constexpr bool kLanes = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// Straight-alpha `source` seen through `a` over `frame`: colour = s·a + d·(1 − a), alpha =
// a + d·(1 − a), rounded rather than truncated as SDL does, so at most one step from its result.
inline uint32_t BlendOver(uint32_t source, uint32_t a, uint32_t frame) {
    const uint32_t keep = 255 - a;
    auto divide = [](uint32_t v) { v += 0x00800080; return ((v + ((v >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF; };
    uint32_t rb = divide((source & 0x00FF00FF) * a + (frame & 0x00FF00FF) * keep);
    // Alpha goes in as 255 so that its lane comes out as a + d·(1 − a).
    uint32_t ga = divide((((source >> 8) & 0x000000FF) | 0x00FF0000) * a + ((frame >> 8) & 0x00FF00FF) * keep);
    return rb | (ga << 8);
}

#ifdef __SSE2__
// BlendOver for four pixels at once, in sixteen-bit lanes.
inline void BlendOver4(const uint32_t* source, uint32_t* frame) {
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1), full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame));
    auto blend = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        s16 = _mm_or_si128(_mm_and_si128(s16, colour), opaque);
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        v = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    __m128i low = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i high = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame), _mm_packus_epi16(low, high));
}
#endif

#ifdef __SSE2__
// The image at 16.16 position (s, t), filtered between its four nearest texels, premultiplied,
// in the low four sixteen-bit lanes. Past its border the image repeats its edge texels; the
// border itself is smoothed by the caller's coverage.
inline __m128i Filtered(const uint8_t* image, int pitch, int w, int h, int64_t s, int64_t t) {
    const __m128i zero = _mm_setzero_si128();
    const int64_t u = s - 32768, v = t - 32768;
    const int x = static_cast<int>(u >> 16), y = static_cast<int>(v >> 16);
    const int fx = static_cast<int>((u >> 8) & 0xFF), fy = static_cast<int>((v >> 8) & 0xFF);
    __m128i top, bottom;
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w - 1) && static_cast<unsigned>(y) < static_cast<unsigned>(h - 1)) {
        const uint8_t* at = image + static_cast<ptrdiff_t>(y) * pitch + x * 4;
        top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
        bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + pitch));
    } else {
        auto texel = [&](int tx, int ty) -> int {
            tx = std::clamp(tx, 0, w - 1), ty = std::clamp(ty, 0, h - 1);
            int value;
            std::memcpy(&value, image + static_cast<ptrdiff_t>(ty) * pitch + tx * 4, 4);
            return value;
        };
        top = _mm_set_epi32(0, 0, texel(x + 1, y), texel(x, y));
        bottom = _mm_set_epi32(0, 0, texel(x + 1, y + 1), texel(x, y + 1));
    }
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i both = _mm_or_si128(top, bottom);
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(both, alphaBytes), zero)) & 0x8888) == 0x8888)
        return zero;  // all four clear: the sprite's margin
    // All four opaque, the usual middle of a sprite: premultiplying changes nothing.
    const __m128i all = _mm_and_si128(top, bottom);
    const bool opaque = (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(all, alphaBytes), alphaBytes)) & 0x88) == 0x88;
    top = _mm_unpacklo_epi8(top, zero), bottom = _mm_unpacklo_epi8(bottom, zero);
    // Premultiplied by (a + 1) / 256, exact at both ends; alpha itself by 256 / 256.
    const __m128i one = _mm_set_epi16(0, 1, 1, 1, 0, 1, 1, 1), alphaKeep = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto premultiply = [&](__m128i p) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i by = _mm_or_si128(_mm_and_si128(_mm_add_epi16(a, one), colour), alphaKeep);
        return _mm_srli_epi16(_mm_mullo_epi16(p, by), 8);
    };
    if (!opaque) top = premultiply(top), bottom = premultiply(bottom);
    __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                      _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
        8);
    const __m128i across = _mm_set_epi16(static_cast<short>(fx), static_cast<short>(fx), static_cast<short>(fx),
                                         static_cast<short>(fx), static_cast<short>(256 - fx),
                                         static_cast<short>(256 - fx), static_cast<short>(256 - fx),
                                         static_cast<short>(256 - fx));
    column = _mm_mullo_epi16(column, across);
    return _mm_srli_epi16(_mm_add_epi16(column, _mm_srli_si128(column, 8)), 8);
}

// A premultiplied sixteen-bit pixel tinted (by 0..256 per channel), then added or laid over
// `frame`; `plain` (untinted, laid over) stores an opaque pixel as it is.
inline void Lay(__m128i source, __m128i tint, bool plain, bool additive, uint32_t& frame) {
    const __m128i zero = _mm_setzero_si128();
    if (plain && (_mm_extract_epi16(source, 3) == 255)) {
        frame = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(source, zero)));
        return;
    }
    source = _mm_srli_epi16(_mm_mullo_epi16(source, tint), 8);
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(frame)), zero);
    if (additive) {
        d = _mm_adds_epu16(d, _mm_and_si128(source, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1)));
    } else {
        __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)));
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_set1_epi16(128));
        d = _mm_add_epi16(source, _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8));
    }
    frame = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(d, zero)));
}
#endif

// Narrows [from, to] to the steps i where 0 <= start + step * i < limit; `inverse` is 1 / step.
// Rounding may keep a step just outside, which the caller trims in exact arithmetic.
inline void Narrow(float start, float step, float inverse, float limit, float& from, float& to) {
    if (std::fabs(step) < 1e-9f) {
        if (start < 0 || start >= limit) to = -1;
        return;
    }
    float a = -start * inverse, b = (limit - start) * inverse;
    if (step < 0) std::swap(a, b);
    from = std::max(from, a), to = std::min(to, b);
}
}  // namespace

void SoftwareRasteriser::Resize(int width, int height) {
    width = std::max(width, 0), height = std::max(height, 0);
    if (width != width_ || height != height_) {
        width_ = width, height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
    }
    ClearClip();
}

void SoftwareRasteriser::Clear(Tint colour) {
    uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    std::fill(pixels_.begin(), pixels_.end(), packed);
}

void SoftwareRasteriser::SetClip(int x0, int y0, int x1, int y1) {
    clipX0_ = std::clamp(x0, 0, width_), clipX1_ = std::clamp(x1, clipX0_, width_);
    clipY0_ = std::clamp(y0, 0, height_), clipY1_ = std::clamp(y1, clipY0_, height_);
}

void SoftwareRasteriser::Draw(const SDL_Surface& image, const Quad& quad, Tint tint, bool additive) {
    const int w = image.w, h = image.h;
    if (w <= 0 || h <= 0 || tint.a == 0) return;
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
    const float inverseSdx = sdx != 0 ? 1 / sdx : 0, inverseTdx = tdx != 0 ? 1 / tdx : 0;
    auto imageAt = [&](float x, float y, float& s, float& t) {
        float dx = x - quad[0].x, dy = y - quad[0].y;
        s = sdx * dx + sdy * dy;
        t = h + tdx * dx + tdy * dy;
    };

    float minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
    for (const Vec2& c : quad) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    auto toInt = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int x0 = toInt(std::floor(minX), clipX0_, clipX1_), x1 = toInt(std::ceil(maxX), clipX0_, clipX1_);
    const int row0 = toInt(std::floor(height_ - maxY), clipY0_, clipY1_);
    const int row1 = toInt(std::ceil(height_ - minY), clipY0_, clipY1_);
    if (x0 >= x1) return;

    const auto* source = static_cast<const uint8_t*>(image.pixels);
    const int sourcePitch = image.pitch;
    // 16.16 fixed point steps: exact sums, so a span whose two ends fall inside the image
    // has every pixel inside it, and nothing reads outside the image.
    constexpr double kOne = 65536.0;
    const int64_t stepS = std::llround(sdx * kOne), stepT = std::llround(tdx * kOne);
    const int64_t limitS = int64_t{w} << 16, limitT = int64_t{h} << 16;
    auto inside = [&](int64_t s, int64_t t) { return s >= 0 && s < limitS && t >= 0 && t < limitT; };
    // Calls span(first frame pixel, count, s, t) for each row's run of covered pixels.
    auto eachSpan = [&](auto span) {
        for (int row = row0; row < row1; ++row) {
            float sf, tf;
            imageAt(x0 + 0.5f, height_ - row - 0.5f, sf, tf);
            float from = 0, to = static_cast<float>(x1 - x0);
            Narrow(sf, sdx, inverseSdx, static_cast<float>(w), from, to);
            Narrow(tf, tdx, inverseTdx, static_cast<float>(h), from, to);
            if (from > to) continue;
            // One step of slack each way: the exact trim below settles the ends.
            int lo = std::max(0, static_cast<int>(from) - 1), hi = std::min(x1 - x0, static_cast<int>(to) + 2);
            const int64_t s0 = std::llround(sf * kOne), t0 = std::llround(tf * kOne);
            while (lo < hi && !inside(s0 + stepS * lo, t0 + stepT * lo)) ++lo;
            while (hi > lo && !inside(s0 + stepS * (hi - 1), t0 + stepT * (hi - 1))) --hi;
            if (lo < hi)
                span(pixels_.data() + static_cast<size_t>(row) * width_ + x0 + lo, hi - lo, s0 + stepS * lo,
                     t0 + stepT * lo);
        }
    };
    auto fetch = [&](int64_t s, int64_t t) {
        uint32_t texel;
        std::memcpy(&texel, source + (t >> 16) * sourcePitch + (s >> 16) * 4, 4);
        return texel;
    };
    auto eachPixel = [&](auto shade) {
        eachSpan([&](uint32_t* out, int n, int64_t s, int64_t t) {
            for (int i = 0; i < n; ++i, s += stepS, t += stepT) shade(fetch(s, t), out[i]);
        });
    };

    const unsigned tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
#ifdef __SSE2__
    // Turned or scaled, the image is filtered: nearest texels would give it stepped edges.
    const bool unscaledUpright = std::fabs(std::fabs(sdx) - 1) < 1e-4f && std::fabs(sdy) < 1e-4f &&
                                 std::fabs(tdx) < 1e-4f && std::fabs(std::fabs(tdy) - 1) < 1e-4f;
    if (!unscaledUpright) {
        auto scale = [](unsigned v) { return static_cast<short>(v + (v >> 7)); };  // 0..255 to 0..256
        const unsigned alpha = ta;
        const __m128i by = _mm_set_epi16(0, 0, 0, 0, scale(alpha), scale(tb * alpha / 255), scale(tg * alpha / 255),
                                         scale(tr * alpha / 255));
        // Texels per frame pixel across each pair of sides: within one pixel of a side the
        // pixel is only partly covered, so the border does not step either.
        const int64_t edgeS = std::llround(std::sqrt(sdx * sdx + sdy * sdy) * kOne);
        const int64_t edgeT = std::llround(std::sqrt(tdx * tdx + tdy * tdy) * kOne);
        auto coverage = [&](int64_t s, int64_t t) -> int {
            int64_t nearest = std::min(std::min(s, limitS - s) * 256 / std::max<int64_t>(edgeS, 1),
                                       std::min(t, limitT - t) * 256 / std::max<int64_t>(edgeT, 1));
            return static_cast<int>(std::min<int64_t>(256, nearest + 128));
        };
        const bool plain = !additive && tr == 255 && tg == 255 && tb == 255 && ta == 255;
        eachSpan([&](uint32_t* out, int n, int64_t s, int64_t t) {
            for (int i = 0; i < n; ++i, s += stepS, t += stepT) {
                __m128i texel = Filtered(source, sourcePitch, w, h, s, t);
                if ((_mm_movemask_epi8(_mm_cmpeq_epi16(texel, _mm_setzero_si128())) & 0xFF) == 0xFF) continue;
                const bool nearSide = s < edgeS || t < edgeT || s > limitS - edgeS || t > limitT - edgeT;
                if (nearSide)
                    texel = _mm_srli_epi16(_mm_mullo_epi16(texel, _mm_set1_epi16(static_cast<short>(coverage(s, t)))), 8);
                Lay(texel, by, plain, additive, out[i]);
            }
        });
        return;
    }
#endif
    if (kLanes && !additive && tr == 255 && tg == 255 && tb == 255) {
        // Untinted colour, the usual case: two channels at a time, four pixels at a time with SSE2.
        if (ta == 255) {
            eachSpan([&](uint32_t* out, int n, int64_t s, int64_t t) {
                int i = 0;
#ifdef __SSE2__
                for (; i + 4 <= n; i += 4) {
                    uint32_t texels[4];
                    for (uint32_t& texel : texels) texel = fetch(s, t), s += stepS, t += stepT;
                    // Sprites are mostly clear margins and opaque middles: neither needs blending.
                    uint32_t all = texels[0] & texels[1] & texels[2] & texels[3];
                    uint32_t any = texels[0] | texels[1] | texels[2] | texels[3];
                    if (any >> 24 == 0) continue;
                    if (all >> 24 == 255) std::memcpy(out + i, texels, sizeof texels);
                    else BlendOver4(texels, out + i);
                }
#endif
                for (; i < n; ++i, s += stepS, t += stepT) {
                    uint32_t texel = fetch(s, t);
                    out[i] = BlendOver(texel, texel >> 24, out[i]);
                }
            });
        } else {
            eachPixel([ta](uint32_t texel, uint32_t& frame) {
                if (uint32_t a = (texel >> 24) * ta / 255) frame = BlendOver(texel, a, frame);
            });
        }
        return;
    }
    // The same integer steps as SDL's blitters: tint, then premultiply, then blend or add.
    eachPixel([=](uint32_t texel, uint32_t& frame) {
        auto* in = reinterpret_cast<const uint8_t*>(&texel);
        auto* to = reinterpret_cast<uint8_t*>(&frame);
        unsigned a = in[3] * ta / 255;
        if (a == 0) return;
        unsigned r = in[0] * tr / 255, g = in[1] * tg / 255, b = in[2] * tb / 255;
        if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
        if (additive) {
            to[0] = static_cast<uint8_t>(std::min(255u, r + to[0]));
            to[1] = static_cast<uint8_t>(std::min(255u, g + to[1]));
            to[2] = static_cast<uint8_t>(std::min(255u, b + to[2]));
        } else {
            unsigned keep = 255 - a;
            to[0] = static_cast<uint8_t>(r + keep * to[0] / 255);
            to[1] = static_cast<uint8_t>(g + keep * to[1] / 255);
            to[2] = static_cast<uint8_t>(b + keep * to[2] / 255);
            to[3] = static_cast<uint8_t>(a + keep * to[3] / 255);
        }
    });
}

}  // namespace engine
