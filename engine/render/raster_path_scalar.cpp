// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing path for any processor: one pixel at a time in plain C++, with the SSE2 path's
// arithmetic step for step (sixteen bits a channel, the same truncations and roundings), so
// both give the same pixels.
#include <algorithm>
#include <cstring>

#include "engine/render/raster_rows.h"

namespace engine::raster {
namespace {
// A pixel's channels, r, g, b, a, in sixteen bits each.
struct Pixel {
    uint16_t c[4];
};

// Bytes in frame order, whatever the processor's byte order.
inline Pixel Unpacked(const uint32_t& texel) {
    uint8_t b[4];
    std::memcpy(b, &texel, 4);
    return {{b[0], b[1], b[2], b[3]}};
}

inline bool Clear(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a | b | c | d) == 0; }

// The point less half a texel in the framed image: its texel and, in the low sixteen bits,
// the fractions between that texel and the next, as the SSE2 path's lanes hold them.
constexpr int64_t kShift = 1 << 15;

// From `from` to `to` (8.8) by a sixteen-bit fraction: two high-half products.
inline uint16_t Lerp(uint32_t from, uint32_t to, uint32_t by) {
    return static_cast<uint16_t>(((from * (65535 - by)) >> 16) + ((to * by) >> 16));
}

// One pixel filtered at s, t; `clear` (and nothing else) when its four texels are.
inline Pixel Filtered(const SpanSetup& k, int64_t s, int64_t t, bool& clear) {
    const auto u = static_cast<int32_t>(s + kShift), v = static_cast<int32_t>(t + kShift);
    const uint32_t* at = k.framed + (u >> 16) + (v >> 16) * k.stride;
    const uint32_t topLeft = at[0], topRight = at[1], bottomLeft = at[k.stride], bottomRight = at[k.stride + 1];
    clear = Clear(topLeft, topRight, bottomLeft, bottomRight);
    if (clear) return {};
    const Pixel tl = Unpacked(topLeft), tr = Unpacked(topRight), bl = Unpacked(bottomLeft), br = Unpacked(bottomRight);
    const uint32_t across = static_cast<uint16_t>(u), down = static_cast<uint16_t>(v);
    Pixel p;
    for (int c = 0; c < 4; ++c) {
        const uint16_t left = Lerp(tl.c[c] << 8, bl.c[c] << 8, down), right = Lerp(tr.c[c] << 8, br.c[c] << 8, down);
        p.c[c] = static_cast<uint16_t>((Lerp(left, right, across) + 128u) >> 8);
    }
    return p;
}

// The texel s, t falls on.
inline Pixel Nearest(const SpanSetup& k, int64_t s, int64_t t, bool& clear) {
    const uint32_t texel = k.framed[((t >> 16) + 1) * k.stride + (s >> 16) + 1];
    clear = texel == 0;
    return Unpacked(texel);
}

inline void Scale(Pixel& p, const uint16_t* by) {
    for (int c = 0; c < 4; ++c) p.c[c] = static_cast<uint16_t>(p.c[c] * by[c]) >> 8;
}

inline uint8_t Saturated(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Premultiplied `p` laid over (or added to) the frame's pixel.
inline void Lay(const Pixel& p, uint32_t* out, bool additive) {
    uint8_t frame[4];
    std::memcpy(frame, out, 4);
    if (additive) {
        for (int c = 0; c < 3; ++c) frame[c] = Saturated(frame[c] + Saturated(p.c[c]));
    } else {
        const unsigned keep = 255 - p.c[3];
        for (int c = 0; c < 4; ++c) {
            // ÷ 255, rounded: (v + 128) · 257 ÷ 65536 is exactly (v + 128 + (v + 128) ÷ 256) ÷ 256.
            const auto v = static_cast<uint16_t>(frame[c] * keep + 128);
            frame[c] = Saturated(static_cast<uint16_t>(p.c[c] + ((v * 257u) >> 16)));
        }
    }
    std::memcpy(out, frame, 4);
}

// A run of fully covered pixels: no branch on the draw's kind inside the loop.
template <bool kFiltered, bool kTinted, bool kAdditive>
void LayRun(const SpanSetup& k, uint32_t* out, int n, int64_t s, int64_t t) {
    for (int i = 0; i < n; ++i, s += k.stepS, t += k.stepT) {
        bool clear;
        Pixel p = kFiltered ? Filtered(k, s, t, clear) : Nearest(k, s, t, clear);
        if (clear) continue;
        if constexpr (kTinted) Scale(p, k.tint);
        Lay(p, out + i, kAdditive);
    }
}

class ScalarSpans {
public:
    explicit ScalarSpans(const SpanSetup& setup)
        : k_(setup), run_(kRuns[setup.filtered * 4 + setup.tinted * 2 + setup.additive]) {}

    void Run(uint32_t* out, int n, int64_t s, int64_t t) const { run_(k_, out, n, s, t); }

    void Covered(uint32_t* out, int64_t s, int64_t t, int cover) const {
        bool clear;
        Pixel p = Filtered(k_, s, t, clear);
        if (clear) return;
        const auto by = static_cast<uint16_t>(cover);
        const uint16_t covered[4] = {by, by, by, by};
        Scale(p, covered);
        if (k_.tinted) Scale(p, k_.tint);
        Lay(p, out, k_.additive);
    }

private:
    using RunFn = void (*)(const SpanSetup&, uint32_t*, int, int64_t, int64_t);
    static constexpr RunFn kRuns[8] = {LayRun<false, false, false>, LayRun<false, false, true>,
                                       LayRun<false, true, false>,  LayRun<false, true, true>,
                                       LayRun<true, false, false>,  LayRun<true, false, true>,
                                       LayRun<true, true, false>,   LayRun<true, true, true>};
    SpanSetup k_;
    RunFn run_;
};
}  // namespace

void DrawScalar(const Frame& frame, const PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
                SoftwareRasteriser::Tint tint, bool additive) {
    DrawRows<ScalarSpans>(frame, image, quad, tint, additive);
}

}  // namespace engine::raster
