// SPDX-License-Identifier: GPL-3.0-or-later
// The rasteriser's two drawing paths, SSE2 and plain C++, held to the same pixels over every
// kind of draw: copied, filtered up and down, turned with smoothed sides, tinted, added, cut
// by the frame and the clip, and spans of every length for the SSE2 path's ends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/premultiplied_image.h"
#include "tests/support/texel_hash.h"
#include "engine/render/raster_path.h"

namespace {

using engine::SoftwareRasteriser;
using engine::Vec2;

constexpr int kWidth = 96, kHeight = 64;

using testing_support::TexelHash;

// Straight-alpha images of the kinds sprites are: `margin` clear texels round a body whose
// texels vary in colour and alpha (opaque in places, faint in others).
engine::PremultipliedImage Image(int w, int h, int margin, uint32_t seed) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = TexelHash(seed * 7919 + y * w + x);
            const bool body = x >= margin && x < w - margin && y >= margin && y < h - margin;
            uint8_t texel[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r >> 16),
                                static_cast<uint8_t>(!body ? 0 : (r >> 24) < 96 ? 255 : r >> 24)};
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, texel, 4);
        }
    return engine::PremultipliedImage(*s);
}

// A rectangle of half size `half` about `centre`, turned by the rotation cos, sin (exact
// constants, so no library's sine can make two processors differ).
SoftwareRasteriser::Quad Turned(Vec2 centre, Vec2 half, float cos, float sin) {
    auto at = [&](float x, float y) {
        x *= half.x, y *= half.y;
        return Vec2{centre.x + cos * x - sin * y, centre.y + sin * x + cos * y};
    };
    return {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
}

struct Placement {
    const char* name;
    SoftwareRasteriser::Quad quad;
    int clip[4];  // x0, y0, x1, y1
};

std::vector<Placement> Placements() {
    const int whole[4] = {0, 0, kWidth, kHeight};
    std::vector<Placement> p = {
        {"upright at scale 1", {Vec2{20, 10}, Vec2{44, 10}, Vec2{44, 30}, Vec2{20, 30}}, {}},
        {"upright at scale 1, half a pixel off", {Vec2{20.5f, 10.5f}, Vec2{44.5f, 10.5f}, Vec2{44.5f, 30.5f}, Vec2{20.5f, 30.5f}}, {}},
        {"mirrored at scale 1", {Vec2{44, 10}, Vec2{20, 10}, Vec2{20, 30}, Vec2{44, 30}}, {}},
        {"magnified", Turned({48, 32}, {37, 23}, 1, 0), {}},
        {"shrunk", Turned({48, 32}, {5.3f, 3.1f}, 1, 0), {}},
        {"turned", Turned({48, 32}, {26, 17}, 0.8f, 0.6f), {}},
        {"turned steeply, larger than the frame", Turned({40, 30}, {70, 45}, 0.28f, -0.96f), {}},
        {"turned half round", Turned({50, 30}, {15, 12}, -0.6f, -0.8f), {}},
        {"thin, spans of one to seven pixels", Turned({48, 32}, {3.4f, 25}, 0.96f, 0.28f), {}},
        {"across the frame's corner", Turned({4, 60}, {20, 14}, 0.8f, -0.6f), {}},
        {"clipped", Turned({48, 32}, {30, 20}, 0.6f, 0.8f), {31, 9, 58, 47}},
    };
    for (Placement& each : p)
        if (each.clip[2] == 0) std::memcpy(each.clip, whole, sizeof whole);
    return p;
}

struct Look {
    const char* name;
    SoftwareRasteriser::Tint tint;
    bool additive;
};
constexpr Look kLooks[] = {
    {"plain", {}, false},
    {"tinted", {200, 120, 60, 180}, false},
    {"added", {}, true},
    {"tinted and added", {90, 255, 140, 120}, true},
};

// A frame with a varied background, so that blending over it shows every channel.
std::vector<uint32_t> Background() {
    std::vector<uint32_t> frame(kWidth * kHeight);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = TexelHash(static_cast<uint32_t>(i) + 12345);
    return frame;
}

using DrawFn = void (*)(const engine::raster::Frame&, const engine::PremultipliedImage&, const SoftwareRasteriser::Quad&,
                        SoftwareRasteriser::Tint, bool);

// Every image of `images` drawn in every look at one placement, each into a fresh frame.
std::vector<uint32_t> Drawn(DrawFn draw, const std::vector<engine::PremultipliedImage>& images, const Placement& at) {
    std::vector<uint32_t> all;
    for (const auto& image : images)
        for (const Look& look : kLooks) {
            std::vector<uint32_t> frame = Background();
            draw({frame.data(), kWidth, kHeight, at.clip[0], at.clip[1], at.clip[2], at.clip[3]}, image, at.quad,
                 look.tint, look.additive);
            all.insert(all.end(), frame.begin(), frame.end());
        }
    return all;
}

std::vector<engine::PremultipliedImage> Images() {
    std::vector<engine::PremultipliedImage> images;
    images.push_back(Image(24, 20, 2, 1));  // a sprite's clear margin: its outline fades by itself
    images.push_back(Image(24, 20, 0, 2));  // content to the border: the sides are smoothed
    images.push_back(Image(37, 5, 0, 3));
    images.push_back(Image(1, 1, 0, 4));
    return images;
}

std::vector<uint32_t> Untouched(size_t images) {
    std::vector<uint32_t> all;
    for (size_t i = 0; i < images * std::size(kLooks); ++i) {
        const auto frame = Background();
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

// The draw and look of a difference, and where it is.
std::string Where(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            const size_t frame = i / (kWidth * kHeight), pixel = i % (kWidth * kHeight);
            return "image " + std::to_string(frame / std::size(kLooks)) + ", " + kLooks[frame % std::size(kLooks)].name +
                   ", pixel " + std::to_string(pixel % kWidth) + ", " + std::to_string(pixel / kWidth);
        }
    return "";
}

uint64_t Fingerprint(const std::vector<uint32_t>& pixels) {
    uint64_t h = 14695981039346656037ULL;
    for (uint32_t p : pixels) {
        uint8_t bytes[4];
        std::memcpy(bytes, &p, 4);
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
    }
    return h;
}

#ifdef STARWRAP_RASTER_SSE2
constexpr DrawFn kBuiltPath = engine::raster::DrawSse2;

TEST(RasterPathsTest, ThePlainPathDrawsEveryPixelAsSse2Does) {
    const auto images = Images();
    for (const Placement& at : Placements()) {
        SCOPED_TRACE(at.name);
        const auto sse2 = Drawn(engine::raster::DrawSse2, images, at);
        const auto plain = Drawn(engine::raster::DrawScalar, images, at);
        EXPECT_NE(sse2, Untouched(images.size())) << "the draws show";
        EXPECT_EQ(Where(sse2, plain), "");
    }
}
#else
constexpr DrawFn kBuiltPath = engine::raster::DrawScalar;
#endif

// The SSE2 path's pixels, for the builds that have only the plain path (arm64 and other
// processors, or x86 built with -mno-sse2), where the test above cannot run.
TEST(RasterPathsTest, EachPlacementDrawsTheSse2PathsPixels) {
    const uint64_t expected[] = {5185666470037852359ULL, 6196738629947212680ULL, 1610118471950190051ULL,
                                 7192494685012464276ULL, 16108041246391158866ULL, 8348220423607574018ULL,
                                 179869316656324575ULL,  2902597395629111339ULL, 7895905468553422484ULL,
                                 511033397279350547ULL,  12005310830235476174ULL};
    const auto images = Images();
    const auto placements = Placements();
    ASSERT_EQ(placements.size(), std::size(expected));
    for (size_t i = 0; i < placements.size(); ++i)
        EXPECT_EQ(Fingerprint(Drawn(kBuiltPath, images, placements[i])), expected[i]) << placements[i].name;
}

}  // namespace
