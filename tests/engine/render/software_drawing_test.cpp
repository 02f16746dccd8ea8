// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/offscreen_target.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Vec2;
using Rgb = std::array<int, 3>;

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kGrey{51, 51, 51};

// 40 × 20 px, one colour per quarter: red bottom left, green bottom right, blue top right,
// white top left, so any turn or mirror shows.
std::unique_ptr<engine::Sprite> QuarteredSprite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [s](int x, int yDown, Rgb c) {
        SDL_Rect r{x, yDown, 20, 10};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c[0], c[1], c[2], 255));
    };
    fill(0, 10, kRed), fill(20, 10, kGreen), fill(20, 0, kBlue), fill(0, 0, kWhite);
    return engine::Sprite::FromSurface("quartered", s, 40);
}

// A rectangle of half size `half` about `centre`, turned by `degrees`; mirrored swaps left and right.
Painter::Quad Turned(Vec2 centre, Vec2 half, float degrees, bool mirrored = false) {
    float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    auto at = [&](float x, float y) {
        x *= half.x, y *= half.y;
        return Vec2{centre.x + c * x - s * y, centre.y + s * x + c * y};
    };
    if (mirrored) return {at(1, -1), at(-1, -1), at(-1, 1), at(1, 1)};
    return {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
}

class SoftwareDrawingTest : public ::testing::Test {
protected:
    SoftwareDrawingTest() : target(200, 120) {}
    Painter& painter() { return target.painter(); }
    // Pixel at x, y up from the bottom, after the frame is over.
    Rgb Pixel(int x, int yUp) const {
        SDL_Surface* s = target.surface();
        auto* p = static_cast<Uint8*>(s->pixels) + (s->h - 1 - yUp) * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb PixelAt(Vec2 p) const { return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))); }
    engine::OffscreenTarget target;
    std::unique_ptr<engine::Sprite> sprite = QuarteredSprite();
};

TEST_F(SoftwareDrawingTest, TurnedAndMirroredSpritesLandOnTheirPixels) {
    struct Case {
        float degrees;
        bool mirrored;
        Rgb bottomLeft, bottomRight, topRight, topLeft;  // of the quad, before turning
    };
    const Case cases[] = {
        {0, false, kRed, kGreen, kBlue, kWhite},
        {30, false, kRed, kGreen, kBlue, kWhite},
        {30, true, kGreen, kRed, kWhite, kBlue},
        {-135, true, kGreen, kRed, kWhite, kBlue},
    };
    const Vec2 centre{100, 60}, half{40, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees" << (c.mirrored ? ", mirrored" : ""));
        painter().BeginFrame({0.2f, 0.2f, 0.2f, 1});
        painter().DrawSprite(*sprite, Turned(centre, half, c.degrees, c.mirrored), {1, 1, 1, 1},
                             engine::Material::Kind::Normal);
        painter().EndFrame();
        // The middle of each quarter, turned with the quad.
        Painter::Quad middles = Turned(centre, {half.x / 2, half.y / 2}, c.degrees);
        EXPECT_EQ(PixelAt(middles[0]), c.bottomLeft);
        EXPECT_EQ(PixelAt(middles[1]), c.bottomRight);
        EXPECT_EQ(PixelAt(middles[2]), c.topRight);
        EXPECT_EQ(PixelAt(middles[3]), c.topLeft);
        // Just outside the long sides and beyond the ends stays background.
        Painter::Quad outside = Turned(centre, {half.x + 3, half.y + 3}, c.degrees);
        for (const Vec2& p : outside) EXPECT_EQ(PixelAt(p), kGrey);
    }
}

TEST_F(SoftwareDrawingTest, BlendingTintsOverOrAdds) {
    struct Case {
        Color color;
        engine::Material::Kind kind;
        int times;
        Rgb expected;
    };
    const Case cases[] = {
        {{0.4f, 0.1f, 0, 1}, engine::Material::Kind::Additive, 1, {51 + 102, 51 + 26, 51}},
        {{1, 1, 1, 1}, engine::Material::Kind::Additive, 2, {255, 255, 255}},  // saturates
        {{0.5f, 0.5f, 1, 0.5f}, engine::Material::Kind::Additive, 1, {51 + 64, 51 + 64, 51 + 128}},
        {{1, 0, 0, 0.5f}, engine::Material::Kind::Normal, 1, {128 + 25, 25, 25}},
        {{0, 0, 1, 1}, engine::Material::Kind::Normal, 1, {0, 0, 255}},
        {{0, 0, 1, 0}, engine::Material::Kind::Normal, 1, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        painter().BeginFrame({0.2f, 0.2f, 0.2f, 1});
        for (int i = 0; i < c.times; ++i) painter().FillQuad(Turned({100, 60}, {30, 30}, 10), c.color, c.kind);
        painter().EndFrame();
        Rgb got = Pixel(100, 60);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.expected[k], 1) << "channel " << k;
    }
}

TEST_F(SoftwareDrawingTest, ClipsToTheFrameAndTheClipRect) {
    painter().BeginFrame({0, 0, 0, 1});
    // Far larger than the frame and turned: covers all of it without touching memory outside.
    painter().FillQuad(Turned({100, 60}, {5000, 3000}, 30), {0, 1, 0, 1});
    // Nothing at all from a quad with no area.
    painter().FillQuad({Vec2{10, 10}, Vec2{10, 10}, Vec2{10, 10}, Vec2{10, 10}}, {1, 0, 0, 1});
    Painter::Quad clip{Vec2{50, 20}, Vec2{150, 20}, Vec2{150, 100}, Vec2{50, 100}};
    painter().SetClip(&clip);
    painter().DrawSprite(*sprite, Turned({100, 60}, {200, 100}, 0), {1, 1, 1, 1}, engine::Material::Kind::Normal);
    painter().SetClip(nullptr);
    painter().EndFrame();
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(199, 119), kGreen);
    EXPECT_EQ(Pixel(10, 10), kGreen);
    EXPECT_EQ(Pixel(49, 60), kGreen);
    EXPECT_EQ(Pixel(150, 60), kGreen);
    EXPECT_EQ(Pixel(100, 19), kGreen);
    EXPECT_EQ(Pixel(100, 100), kGreen);
    EXPECT_EQ(Pixel(51, 21), kRed);
    EXPECT_EQ(Pixel(149, 99), kBlue);
}

// The painter's own software drawing against SDL's smoothed rotated copy of the same sprite:
// away from the outline and the quarters' seams (where our filter blends over a wider band
// than SDL's scale-then-rotate) every pixel agrees to within rounding.
TEST_F(SoftwareDrawingTest, MatchesSdlsSmoothedRotatedCopyAwayFromEdges) {
    const Vec2 centre{97.3f, 58.6f}, half{52, 26};
    const float degrees = 30;
    const Color tint{0.9f, 0.6f, 0.8f, 0.7f};
    painter().BeginFrame({0.2f, 0.2f, 0.2f, 1});
    painter().DrawSprite(*sprite, Turned(centre, half, degrees), tint, engine::Material::Kind::Normal);
    painter().EndFrame();

    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(reference);
    ASSERT_TRUE(renderer);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, sprite->surface());
    SDL_SetRenderDrawColor(renderer, 51, 51, 51, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 230, 153, 204);
    SDL_SetTextureAlphaMod(texture, 179);
    SDL_FRect box{centre.x - half.x, 120 - centre.y - half.y, 2 * half.x, 2 * half.y};
    SDL_RenderCopyExF(renderer, texture, nullptr, &box, -degrees, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(renderer);

    auto at = [](SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    int compared = 0, differing = 0;
    for (int y = 3; y < 117; ++y)
        for (int x = 3; x < 197; ++x) {
            bool settled = true;  // the reference is one colour three pixels round
            for (int dy = -3; dy <= 3 && settled; ++dy)
                for (int dx = -3; dx <= 3 && settled; ++dx)
                    settled = std::memcmp(at(reference, x, y), at(reference, x + dx, y + dy), 3) == 0;
            if (!settled) continue;
            ++compared;
            for (int k = 0; k < 3; ++k)
                if (std::abs(at(target.surface(), x, y)[k] - at(reference, x, y)[k]) > 2) {
                    ++differing;
                    break;
                }
        }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(reference);
    EXPECT_GT(compared, 15000);
    EXPECT_EQ(differing, 0);
}

// A turned quad's sides are smoothed: pixels the side crosses take part of the colour,
// where nearest sampling would give only all or nothing. Upright at scale 1 nothing is
// smoothed, so pixel art and text stay exact.
TEST_F(SoftwareDrawingTest, TurnedSidesAreSmoothedAndUnscaledUprightImagesCopiedExactly) {
    auto partial = [&] {
        int count = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) count += Pixel(x, y)[0] > 8 && Pixel(x, y)[0] < 247;
        return count;
    };
    painter().BeginFrame({0, 0, 0, 1});
    painter().FillQuad(Turned({100, 60}, {40, 30}, 30), {1, 1, 1, 1});
    painter().EndFrame();
    EXPECT_GT(partial(), 100) << "the outline is about 280 pixels long; nearest sampling gives none";

    painter().BeginFrame({0, 0, 0, 1});
    painter().DrawSprite(*sprite, Turned({100, 60}, {20, 10}, 0), {1, 1, 1, 1}, engine::Material::Kind::Normal);
    painter().EndFrame();
    EXPECT_EQ(partial(), 0);
    EXPECT_EQ(Pixel(80, 50), kRed);
    EXPECT_EQ(Pixel(99, 50), kRed);
    EXPECT_EQ(Pixel(100, 50), kGreen);
}

// Magnified, an image is a smooth ramp between its texels, not blocks.
TEST_F(SoftwareDrawingTest, MagnifiedImagesRampBetweenTexels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    static_cast<Uint32*>(s->pixels)[1] = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    auto ramp = engine::Sprite::FromSurface("ramp", s, 1);
    painter().BeginFrame({0.5f, 0, 0, 1});
    painter().DrawSprite(*ramp, Turned({100, 60}, {80, 10}, 0), {1, 1, 1, 1}, engine::Material::Kind::Normal);
    painter().EndFrame();
    int previous = -1, levels = 0;
    for (int x = 60; x <= 140; ++x) {
        const int v = Pixel(x, 60)[1];
        EXPECT_GE(v, previous) << "at " << x;
        levels += v != previous;
        previous = v;
    }
    EXPECT_GT(levels, 40) << "a ramp, not two blocks";
}

// Drawing skips the clear part of an image around its content; what it skips must be clear
// however the image is turned or scaled. The same image with a faint texel in each corner,
// which leaves nothing to skip, must draw the same frame.
TEST_F(SoftwareDrawingTest, ContentInACornerIsDrawnWholeHoweverTurned) {
    auto cornered = [](bool faintCorners) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect block{1, 1, 5, 4};
        SDL_FillRect(s, &block, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        if (faintCorners)
            for (int at : {0, 15, 15 * 16, 15 * 16 + 15})
                static_cast<Uint32*>(s->pixels)[at] = SDL_MapRGBA(s->format, 255, 255, 255, 1);
        return engine::Sprite::FromSurface("cornered", s, 1);
    };
    auto skipping = cornered(false), whole = cornered(true);
    auto frame = [&](const engine::Sprite& image, float degrees, float half) {
        painter().BeginFrame({0, 0, 0, 1});
        painter().DrawSprite(image, Turned({100.3f, 60.6f}, {half, half}, degrees), {1, 1, 1, 1},
                             engine::Material::Kind::Normal);
        painter().EndFrame();
        std::vector<Rgb> pixels;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    for (float degrees : {0.f, 30.f, 45.f, 100.f, 225.f, 300.f})
        for (float half : {5.f, 13.f, 40.f}) {
            const auto got = frame(*skipping, degrees, half), expected = frame(*whole, degrees, half);
            int lit = 0, wrong = 0;
            for (size_t i = 0; i < got.size(); ++i) {
                lit += got[i][0] > 128;
                for (int k = 0; k < 3; ++k) wrong += std::abs(got[i][k] - expected[i][k]) > 1;
            }
            EXPECT_GT(lit, 0) << degrees << "°, half side " << half;
            EXPECT_EQ(wrong, 0) << degrees << "°, half side " << half;
        }
}

}  // namespace
