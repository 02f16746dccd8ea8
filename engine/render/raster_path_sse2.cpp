// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing path for processors with SSE2 (and browsers, whose wasm SIMD Emscripten maps
// SSE2 onto): two pixels to a register, sixteen bits a channel; with AVX2, four.
#include <algorithm>
#include <cstddef>
#include <emmintrin.h>
#ifdef STARWRAP_AVX2_CLONES
#include <immintrin.h>
#endif

#include "engine/render/raster_rows.h"

// Where the compiler can build a function for more than one processor and pick at load
// (tools/raster_path.cmake checks), the drawing code is built twice, and the AVX2 build is
// taken where the processor has it: the same instructions in their three-operand form need
// fewer register copies (about 6 % of a frame of turned sprites). Both give the same pixels.
#ifdef STARWRAP_AVX2_CLONES
#define WITH_AVX2_BUILD __attribute__((target_clones("avx2", "default")))
#else
#define WITH_AVX2_BUILD
#endif

namespace engine::raster {
namespace {
constexpr int64_t kHalfTexel = 1 << 15, kTexel = 1 << 16;

// Sixteen bits a channel, two pixels to a register: the first in the low half.
using Pair = __m128i;
// Four pixels, the work of one step: a pair, then the next pair.
struct Four {
    Pair first, second;
};

// Two pixels' points in the framed image, less half a texel, as Filtered reads them.
struct Points {
    __m128i at;      // 16.16 u, v of the first pixel, then of the second, in 32-bit lanes
    __m128i across;  // the fraction of u (the low sixteen bits) in each channel's lane of its pixel
    __m128i down;    // the same of v
};
struct FourPoints {
    Points first, second;
};

// Everything a span needs of one draw, in the registers' forms.
struct Setup {
    const uint32_t* framed;  // the framed image's top-left texel
    __m128i rowAndColumn;    // 1, stride in each pair of sixteen-bit lanes: u + v · stride in one step
    int stride;
    int64_t stepS, stepT;    // 16.16 texels per frame pixel along a row
    Pair tint;               // 0..256 a channel, premultiplied by the tint's alpha
    Points fourSteps;        // what both pairs' Points change by from one step to the next
    __m128i oneStep;         // u, v of a pixel less those of the one before it, twice over
    __m128i firstTwo, nextTwo;  // u, v of a step's four pixels less those of its first one
};

// The fractions spread over each pixel's lanes: the low halves of u (lanes 0 and 4) and of v (2 and 6).
inline Points Spread(__m128i at) {
    return {at, _mm_shufflehi_epi16(_mm_shufflelo_epi16(at, 0x00), 0x00),
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(at, 0xAA), 0xAA)};
}

constexpr int64_t kShift = kTexel - kHalfTexel;
inline int Lane(int64_t v) { return static_cast<int>(v + kShift); }

inline Points PointsAt(int64_t s, int64_t t, int64_t secondS, int64_t secondT) {
    return Spread(_mm_set_epi32(Lane(secondT), Lane(secondS), Lane(t), Lane(s)));
}

// The points of four pixels from s, t on.
inline FourPoints FourPointsAt(const Setup& k, int64_t s, int64_t t) {
    const __m128i at = _mm_set_epi32(Lane(t), Lane(s), Lane(t), Lane(s));
    return {Spread(_mm_add_epi32(at, k.firstTwo)), Spread(_mm_add_epi32(at, k.nextTwo))};
}

// The same for a run shorter than four: past the `count`th the last is repeated, so that
// nothing beyond the run is read.
inline FourPoints FourPointsAt(const Setup& k, int64_t s, int64_t t, int count) {
    auto s_ = [&](int i) { return s + k.stepS * std::min(i, count - 1); };
    auto t_ = [&](int i) { return t + k.stepT * std::min(i, count - 1); };
    return {PointsAt(s_(0), t_(0), s_(1), t_(1)), PointsAt(s_(2), t_(2), s_(3), t_(3))};
}

inline void Advance(Points& p, const Points& by) {
    p.at = _mm_add_epi32(p.at, by.at);
    p.across = _mm_add_epi16(p.across, by.across);  // wraps at a whole texel, as a fraction should
    p.down = _mm_add_epi16(p.down, by.down);
}

// The four texels around each of two points from their offsets: in each row, the left texels
// of both points, then their right ones. Offsets are never negative: unsigned, they need no
// widening to index.
inline void TexelsAt(const Setup& k, unsigned first, unsigned second, __m128i& top, __m128i& bottom) {
    auto pairAt = [](const uint32_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); };
    const uint32_t *a = k.framed + first, *b = k.framed + second;
    top = _mm_unpacklo_epi32(pairAt(a), pairAt(b));
    bottom = _mm_unpacklo_epi32(pairAt(a + k.stride), pairAt(b + k.stride));
}

inline bool AllClear(__m128i texels) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(texels, _mm_setzero_si128())) == 0xFFFF;
}

// Two pixels filtered from their texels. Texels go in as 8.8 and each step between them is
// two high-half products by sixteen-bit fractions, which keeps full precision in fewer
// instructions than a difference times a fraction would.
inline Pair Filtered(__m128i top, __m128i bottom, const Points& p) {
    const __m128i zero = _mm_setzero_si128(), ones = _mm_cmpeq_epi16(zero, zero);
    auto lerp = [&](__m128i from, __m128i to, __m128i by) {
        return _mm_add_epi16(_mm_mulhi_epu16(from, _mm_xor_si128(by, ones)), _mm_mulhi_epu16(to, by));
    };
    const __m128i left = lerp(_mm_unpacklo_epi8(zero, top), _mm_unpacklo_epi8(zero, bottom), p.down);
    const __m128i right = lerp(_mm_unpackhi_epi8(zero, top), _mm_unpackhi_epi8(zero, bottom), p.down);
    // Rounded: the products' truncations lose at most a few 256ths, so a texel comes back exactly.
    return _mm_srli_epi16(_mm_add_epi16(lerp(left, right, p.across), _mm_set1_epi16(128)), 8);
}

// Four pixels filtered; `clear` (and nothing else) when all their texels are clear.
inline Four Filtered(const Setup& k, const FourPoints& p, bool& clear) {
    const __m128i whole = _mm_packs_epi32(_mm_srai_epi32(p.first.at, 16), _mm_srai_epi32(p.second.at, 16));
    alignas(16) unsigned offsets[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_madd_epi16(whole, k.rowAndColumn));
    __m128i top, bottom, top2, bottom2;
    TexelsAt(k, offsets[0], offsets[1], top, bottom);
    TexelsAt(k, offsets[2], offsets[3], top2, bottom2);
    clear = AllClear(_mm_or_si128(_mm_or_si128(top, bottom), _mm_or_si128(top2, bottom2)));
    if (clear) return {_mm_setzero_si128(), _mm_setzero_si128()};
    return {Filtered(top, bottom, p.first), Filtered(top2, bottom2, p.second)};
}

// Two pixels filtered at their points.
inline Pair FilteredTwo(const Setup& k, const Points& p, bool& clear) {
    const __m128i whole = _mm_srai_epi32(p.at, 16);
    const __m128i offsets = _mm_madd_epi16(_mm_packs_epi32(whole, whole), k.rowAndColumn);
    __m128i top, bottom;
    TexelsAt(k, static_cast<unsigned>(_mm_cvtsi128_si32(offsets)),
             static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(offsets, 4))), top, bottom);
    clear = AllClear(_mm_or_si128(top, bottom));
    return clear ? _mm_setzero_si128() : Filtered(top, bottom, p);
}

// One pixel filtered at s, t.
inline Pair FilteredOne(const Setup& k, int64_t s, int64_t t, bool& clear) {
    return FilteredTwo(k, PointsAt(s, t, s, t), clear);
}

// The texels four points fall on, repeating the last past the `count`th as FourPointsAt does.
inline Four Nearest(const Setup& k, int64_t s, int64_t t, int count, bool& clear) {
    auto at = [&](int i) {
        i = std::min(i, count - 1);
        const int64_t ss = s + k.stepS * i, tt = t + k.stepT * i;
        return static_cast<int>(k.framed[((tt >> 16) + 1) * k.stride + (ss >> 16) + 1]);
    };
    const __m128i four = _mm_set_epi32(at(3), at(2), at(1), at(0)), zero = _mm_setzero_si128();
    clear = AllClear(four);
    return {_mm_unpacklo_epi8(four, zero), _mm_unpackhi_epi8(four, zero)};
}

inline Pair Scaled(Pair p, Pair by) { return _mm_srli_epi16(_mm_mullo_epi16(p, by), 8); }

// Premultiplied `p` laid over the frame's two pixels, in sixteen-bit lanes, the alpha as well.
inline Pair Over(Pair p, Pair frame) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF));
    // ÷ 255, rounded: (v + 128) · 257 ÷ 65536 is exactly (v + 128 + (v + 128) ÷ 256) ÷ 256.
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(frame, keep), _mm_set1_epi16(128));
    return _mm_add_epi16(p, _mm_mulhi_epu16(v, _mm_set1_epi16(257)));
}

// Four premultiplied pixels laid over (or added to) the frame's four.
inline __m128i Laid(const Four& p, __m128i frame8, bool additive) {
    const __m128i zero = _mm_setzero_si128();
    if (additive)
        return _mm_adds_epu8(frame8, _mm_and_si128(_mm_packus_epi16(p.first, p.second), _mm_set1_epi32(0x00FFFFFF)));
    return _mm_packus_epi16(Over(p.first, _mm_unpacklo_epi8(frame8, zero)),
                            Over(p.second, _mm_unpackhi_epi8(frame8, zero)));
}

inline void LayFour(const Four& p, uint32_t* out, bool additive) {
    // Opaque pixels are blended too, which leaves them exact: a branch on opacity would be
    // mispredicted all along a sprite's outline, and the store reads the frame's line anyway.
    const __m128i frame = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Laid(p, frame, additive));
}

inline void LayOne(Pair p, uint32_t* out, bool additive) {
    const __m128i frame = _mm_cvtsi32_si128(static_cast<int>(*out));
    *out = static_cast<uint32_t>(_mm_cvtsi128_si32(Laid({p, _mm_setzero_si128()}, frame, additive)));
}

// Four pixels of a run from their points (filtered) or from s, t (nearest), tinted.
template <bool kFiltered, bool kTinted>
[[gnu::always_inline]] inline Four FourAt(const Setup& k, const FourPoints& points, int64_t s, int64_t t, int count,
                                          bool& clear) {
    Four p = kFiltered ? Filtered(k, points, clear) : Nearest(k, s, t, count, clear);
    if constexpr (kTinted) p = {Scaled(p.first, k.tint), Scaled(p.second, k.tint)};
    return p;
}

// The last one to three pixels of a run of n, after its first i in steps of four (points, s
// and t at the i-th): with room, the last two or four of the run again, the ones already
// laid made clear; a shorter run goes through a copy. Nothing past the run is touched.
template <bool kFiltered, bool kTinted, bool kAdditive>
[[gnu::always_inline]] inline void LayRest(const Setup& k, FourPoints points, uint32_t* out, int n, int i, int64_t s,
                                           int64_t t) {
    const int rest = n - i;
    if (rest == 0) return;
    alignas(16) static constexpr int kLast[7] = {0, 0, 0, -1, -1, -1, -1};
    bool clear;
    if (kFiltered && n >= 4 && rest <= 2) {
        const __m128i at = rest == 1 ? _mm_sub_epi32(points.first.at, k.oneStep) : points.first.at;
        Pair two = FilteredTwo(k, Spread(at), clear);
        if (clear) return;
        if constexpr (kTinted) two = Scaled(two, k.tint);
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLast + rest - 1));
        two = _mm_and_si128(two, _mm_unpackhi_epi32(last, last));
        __m128i* const at2 = reinterpret_cast<__m128i*>(out + n - 2);
        return _mm_storel_epi64(at2, Laid({two, _mm_setzero_si128()}, _mm_loadl_epi64(at2), kAdditive));
    }
    const int first = std::max(n - 4, 0);
    const int64_t firstS = s - (i - first) * k.stepS, firstT = t - (i - first) * k.stepT;
    if (n >= 4 && kFiltered) {
        __m128i back = points.first.at, nextBack = points.second.at;
        for (int j = rest; j < 4; ++j) back = _mm_sub_epi32(back, k.oneStep), nextBack = _mm_sub_epi32(nextBack, k.oneStep);
        points = {Spread(back), Spread(nextBack)};
    } else if (kFiltered) {
        points = FourPointsAt(k, firstS, firstT, n);
    }
    Four p = FourAt<kFiltered, kTinted>(k, points, firstS, firstT, n - first, clear);
    if (clear) return;
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLast + (n >= 4 ? rest - 1 : 3)));
    p = {_mm_and_si128(p.first, _mm_unpacklo_epi32(last, last)), _mm_and_si128(p.second, _mm_unpackhi_epi32(last, last))};
    if (n >= 4) return LayFour(p, out + first, kAdditive);
    uint32_t frame[4] = {};
    for (int j = 0; j < n; ++j) frame[j] = out[j];
    LayFour(p, frame, kAdditive);
    for (int j = 0; j < n; ++j) out[j] = frame[j];
}

// A run of fully covered pixels, four at a time: no branch on the draw's kind inside the loop.
template <bool kFiltered, bool kTinted, bool kAdditive>
WITH_AVX2_BUILD void LayRun(const Setup& setup, uint32_t* out, int n, int64_t s, int64_t t) {
    const Setup k = setup;  // a copy no store into the frame can touch, so kept in registers
    FourPoints points = FourPointsAt(k, s, t);  // unused when nearest
    int i = 0;
    for (; i + 4 <= n; i += 4, s += 4 * k.stepS, t += 4 * k.stepT) {
        bool clear;
        const Four p = FourAt<kFiltered, kTinted>(k, points, s, t, 4, clear);
        if constexpr (kFiltered) Advance(points.first, k.fourSteps), Advance(points.second, k.fourSteps);
        if (!clear) LayFour(p, out + i, kAdditive);
    }
    LayRest<kFiltered, kTinted, kAdditive>(k, points, out, n, i, s, t);
}

#ifdef STARWRAP_AVX2_CLONES
// Where the processor has AVX2, a filtered run's steps hold their four pixels in one 256-bit
// register, a pair in each half: the SSE2 steps side by side, lane for lane the same
// arithmetic, so the same pixels in about half the instructions (and without the spills of
// sixteen 128-bit registers too few). The run's end is the SSE2 one.
#define AVX2_ONLY __attribute__((target("avx2")))

struct WidePoints {
    __m256i at, across, down;  // Points of the first pair in the low half, of the second in the high
};

AVX2_ONLY inline __m256i Joined(__m128i low, __m128i high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}
AVX2_ONLY inline WidePoints Joined(const Points& low, const Points& high) {
    return {Joined(low.at, high.at), Joined(low.across, high.across), Joined(low.down, high.down)};
}
AVX2_ONLY inline __m128i Low(__m256i v) { return _mm256_castsi256_si128(v); }
AVX2_ONLY inline __m128i High(__m256i v) { return _mm256_extracti128_si256(v, 1); }
AVX2_ONLY inline FourPoints Halves(const WidePoints& p) {
    return {{Low(p.at), Low(p.across), Low(p.down)}, {High(p.at), High(p.across), High(p.down)}};
}

// From `from` to `to` (8.8) by sixteen-bit fractions, as Filtered steps.
AVX2_ONLY inline __m256i Lerp(__m256i from, __m256i to, __m256i by) {
    const __m256i ones = _mm256_set1_epi16(-1);
    return _mm256_add_epi16(_mm256_mulhi_epu16(from, _mm256_xor_si256(by, ones)), _mm256_mulhi_epu16(to, by));
}

// Four pixels filtered, as Filtered takes two; `clear` when all their texels are.
AVX2_ONLY inline __m256i FilteredWide(const Setup& k, __m256i rowAndColumn, const WidePoints& p, bool& clear) {
    const __m256i whole = _mm256_srai_epi32(p.at, 16);
    alignas(32) unsigned offsets[8];  // of the pixels in 0, 1, 4 and 5
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_madd_epi16(_mm256_packs_epi32(whole, whole), rowAndColumn));
    __m128i top, bottom, top2, bottom2;
    TexelsAt(k, offsets[0], offsets[1], top, bottom);
    TexelsAt(k, offsets[4], offsets[5], top2, bottom2);
    const __m256i above = Joined(top, top2), below = Joined(bottom, bottom2), either = _mm256_or_si256(above, below);
    clear = _mm256_testz_si256(either, either);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i left = Lerp(_mm256_unpacklo_epi8(zero, above), _mm256_unpacklo_epi8(zero, below), p.down);
    const __m256i right = Lerp(_mm256_unpackhi_epi8(zero, above), _mm256_unpackhi_epi8(zero, below), p.down);
    return _mm256_srli_epi16(_mm256_add_epi16(Lerp(left, right, p.across), _mm256_set1_epi16(128)), 8);
}

// Four premultiplied pixels laid over (or added to) the frame's four, as Laid does.
AVX2_ONLY inline __m128i LaidWide(__m256i p, __m128i frame8, bool additive) {
    if (additive) return _mm_adds_epu8(frame8, _mm_and_si128(_mm_packus_epi16(Low(p), High(p)), _mm_set1_epi32(0x00FFFFFF)));
    const __m256i keep =
        _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF));
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(frame8), keep), _mm256_set1_epi16(128));
    const __m256i laid = _mm256_add_epi16(p, _mm256_mulhi_epu16(v, _mm256_set1_epi16(257)));
    return _mm_packus_epi16(Low(laid), High(laid));
}

template <bool kTinted, bool kAdditive>
AVX2_ONLY void LayFilteredRunWide(const Setup& setup, uint32_t* out, int n, int64_t s, int64_t t) {
    const Setup k = setup;
    const __m256i tint = _mm256_broadcastsi128_si256(k.tint), rowAndColumn = _mm256_broadcastsi128_si256(k.rowAndColumn);
    const WidePoints by = Joined(k.fourSteps, k.fourSteps);
    const FourPoints start = FourPointsAt(k, s, t);
    WidePoints points = Joined(start.first, start.second);
    auto advance = [&by](const WidePoints& p) AVX2_ONLY {
        return WidePoints{_mm256_add_epi32(p.at, by.at), _mm256_add_epi16(p.across, by.across),
                          _mm256_add_epi16(p.down, by.down)};
    };
    auto lay = [&](__m256i p, uint32_t* to) AVX2_ONLY {
        if constexpr (kTinted) p = _mm256_srli_epi16(_mm256_mullo_epi16(p, tint), 8);
        __m128i* const at = reinterpret_cast<__m128i*>(to);
        _mm_storeu_si128(at, LaidWide(p, _mm_loadu_si128(at), kAdditive));
    };
    int i = 0;
    // Eight pixels a step, as two fours whose work the processor overlaps.
    for (; i + 8 <= n; i += 8, s += 8 * k.stepS, t += 8 * k.stepT) {
        bool clear, clear2;
        const WidePoints next = advance(points);
        const __m256i p = FilteredWide(k, rowAndColumn, points, clear), p2 = FilteredWide(k, rowAndColumn, next, clear2);
        points = advance(next);
        if (!clear) lay(p, out + i);
        if (!clear2) lay(p2, out + i + 4);
    }
    if (i + 4 <= n) {
        bool clear;
        const __m256i p = FilteredWide(k, rowAndColumn, points, clear);
        points = advance(points);
        if (!clear) lay(p, out + i);
        i += 4, s += 4 * k.stepS, t += 4 * k.stepT;
    }
    LayRest<true, kTinted, kAdditive>(k, Halves(points), out, n, i, s, t);
}

// The wide runs of filtered draws where the processor has AVX2, in LayRun's order of kinds; else null.
using RunFn = void (*)(const Setup&, uint32_t*, int, int64_t, int64_t);
const RunFn* WideFilteredRuns() {
    static constexpr RunFn kWide[4] = {LayFilteredRunWide<false, false>, LayFilteredRunWide<false, true>,
                                       LayFilteredRunWide<true, false>, LayFilteredRunWide<true, true>};
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has ? kWide : nullptr;
}
#else
using RunFn = void (*)(const Setup&, uint32_t*, int, int64_t, int64_t);
const RunFn* WideFilteredRuns() { return nullptr; }
#endif

// The spans of one draw: the run for its kind picked once, so no branch on the kind runs
// inside a span.
class Sse2Spans {
public:
    explicit Sse2Spans(const SpanSetup& d)
        : k_{d.framed,
             _mm_set1_epi32(static_cast<int>((d.stride << 16) | 1)),
             d.stride,
             d.stepS,
             d.stepT,
             _mm_set_epi16(d.tint[3], d.tint[2], d.tint[1], d.tint[0], d.tint[3], d.tint[2], d.tint[1], d.tint[0]),
             PointsAt(4 * d.stepS - kShift, 4 * d.stepT - kShift, 4 * d.stepS - kShift, 4 * d.stepT - kShift),
             _mm_set_epi32(static_cast<int>(d.stepT), static_cast<int>(d.stepS), static_cast<int>(d.stepT),
                           static_cast<int>(d.stepS)),
             _mm_set_epi32(static_cast<int>(d.stepT), static_cast<int>(d.stepS), 0, 0),
             _mm_set_epi32(static_cast<int>(3 * d.stepT), static_cast<int>(3 * d.stepS), static_cast<int>(2 * d.stepT),
                           static_cast<int>(2 * d.stepS))},
          run_(RunFor(d)),
          tinted_(d.tinted),
          additive_(d.additive) {}

    void Run(uint32_t* out, int n, int64_t s, int64_t t) const { run_(k_, out, n, s, t); }

    void Covered(uint32_t* out, int64_t s, int64_t t, int cover) const {
        bool clear;
        Pair p = FilteredOne(k_, s, t, clear);
        if (clear) return;
        p = Scaled(p, _mm_set1_epi16(static_cast<short>(cover)));
        if (tinted_) p = Scaled(p, k_.tint);
        LayOne(p, out, additive_);
    }

private:
    static RunFn RunFor(const SpanSetup& d) {
        const RunFn* wide = d.filtered ? WideFilteredRuns() : nullptr;
        return wide ? wide[d.tinted * 2 + d.additive] : kRuns[d.filtered * 4 + d.tinted * 2 + d.additive];
    }
    static constexpr RunFn kRuns[8] = {LayRun<false, false, false>, LayRun<false, false, true>,
                                       LayRun<false, true, false>,  LayRun<false, true, true>,
                                       LayRun<true, false, false>,  LayRun<true, false, true>,
                                       LayRun<true, true, false>,   LayRun<true, true, true>};
    Setup k_;
    RunFn run_;
    bool tinted_, additive_;
};
}  // namespace

WITH_AVX2_BUILD void DrawSse2(const Frame& frame, const PremultipliedImage& image,
                              const SoftwareRasteriser::Quad& quad, SoftwareRasteriser::Tint tint, bool additive) {
    DrawRows<Sse2Spans>(frame, image, quad, tint, additive);
}

}  // namespace engine::raster
