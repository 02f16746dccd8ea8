// SPDX-License-Identifier: GPL-3.0-or-later
// A large image laid from a copy made at its drawn size: where it was made the frame is a
// filtered draw's to the bit, moved it is that frame moved by whole pixels, and it is made
// again for a new size, a new version or a new resting place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/premultiplied_image.h"
#include "tests/support/texel_hash.h"
#include "engine/render/scaled_copy.h"
#include "engine/render/software_rasteriser.h"

namespace {

using engine::ScaledCopy;
using engine::SoftwareRasteriser;
using engine::Vec2;

constexpr int kWidth = 120, kHeight = 80;

using testing_support::TexelHash;

// A backdrop's kind of image: every texel a colour of its own, opaque or, for the second
// kind, of varied alpha.
engine::PremultipliedImage Image(int w, int h, bool opaque) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t r = TexelHash(static_cast<uint32_t>(y * w + x));
            const uint8_t texel[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8),
                                      static_cast<uint8_t>(r >> 16), static_cast<uint8_t>(opaque ? 255 : r >> 24)};
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, texel, 4);
        }
    return engine::PremultipliedImage(*s);
}

// Upright, from x0, y0 (up from the bottom) to x1, y1.
SoftwareRasteriser::Quad Box(float x0, float y0, float x1, float y1) {
    return {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
}

SoftwareRasteriser::Quad Moved(SoftwareRasteriser::Quad q, Vec2 by) {
    for (Vec2& corner : q) corner = corner + by;
    return q;
}

// A frame with something under the image, so that a translucent one shows its blending.
SoftwareRasteriser Frame() {
    SoftwareRasteriser frame;
    frame.Resize(kWidth, kHeight);
    frame.Clear({30, 60, 90, 255});
    return frame;
}

std::vector<uint32_t> Pixels(const SoftwareRasteriser& frame) {
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    std::memcpy(out.data(), frame.pixels(), out.size() * 4);
    return out;
}

std::vector<uint32_t> Plain(const engine::PremultipliedImage& image, const SoftwareRasteriser::Quad& quad,
                            const int* clip = nullptr) {
    SoftwareRasteriser frame = Frame();
    if (clip) frame.SetClip(clip[0], clip[1], clip[2], clip[3]);
    frame.Draw(image, quad, {}, false);
    return Pixels(frame);
}

// Made at `madeAt` (where the plain draw is the reference), then laid at `quad`.
std::vector<uint32_t> FromCopy(ScaledCopy& copy, const engine::PremultipliedImage& image,
                               const SoftwareRasteriser::Quad& madeAt, const SoftwareRasteriser::Quad& quad,
                               const int* clip = nullptr) {
    SoftwareRasteriser frame = Frame();
    if (clip) frame.SetClip(clip[0], clip[1], clip[2], clip[3]);
    if (copy.Wants(1, madeAt)) copy.Make(frame, image, 1, madeAt);
    EXPECT_TRUE(copy.Lay(frame, quad));
    return Pixels(frame);
}

// Over the whole frame and past it by a fraction of a pixel on every side, as a backdrop is.
const SoftwareRasteriser::Quad kOverscanned = Box(-9.37f, -6.81f, 128.6f, 87.23f);

TEST(ScaledCopyTest, LaidWhereItWasMadeItIsTheFilteredDrawToTheBit) {
    const int view[4] = {10, 5, 110, 75};  // a framed screen's view
    struct Case {
        const char* name;
        bool opaque;
        SoftwareRasteriser::Quad quad;
        const int* clip;
    } cases[] = {
        {"opaque, over the frame", true, kOverscanned, nullptr},
        {"opaque, clipped to a view", true, kOverscanned, view},
        {"translucent, over the frame", false, kOverscanned, nullptr},
        {"translucent, enlarged into a part of the frame", false, Box(20.4f, 3.7f, 99.1f, 70.2f), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::PremultipliedImage image = Image(64, 40, c.opaque);
        ScaledCopy copy;
        EXPECT_EQ(FromCopy(copy, image, c.quad, c.quad, c.clip), Plain(image, c.quad, c.clip));
    }
}

TEST(ScaledCopyTest, MovedByAFractionItIsLaidAtTheNearestWholePixel) {
    const engine::PremultipliedImage image = Image(64, 40, true);
    const std::vector<uint32_t> rest = Plain(image, kOverscanned);
    // A shake's offsets: each way, and either side of a half.
    for (Vec2 by : {Vec2{2.3f, -1.6f}, Vec2{-3.7f, 0.4f}, Vec2{0.49f, 0.51f}}) {
        SCOPED_TRACE(testing::Message() << by.x << ", " << by.y);
        ScaledCopy copy;
        const std::vector<uint32_t> moved = FromCopy(copy, image, kOverscanned, Moved(kOverscanned, by));
        const int dx = static_cast<int>(std::lround(by.x)), dy = static_cast<int>(std::lround(by.y));
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                const int fromX = x - dx, fromRow = row + dy;  // rows count down, y up
                if (fromX < 0 || fromX >= kWidth || fromRow < 0 || fromRow >= kHeight) continue;
                ASSERT_EQ(moved[row * kWidth + x], rest[fromRow * kWidth + fromX]) << "at " << x << ", " << row;
            }
        // Which is why such a frame is not the filtered draw at the moved place.
        EXPECT_NE(moved, Plain(image, Moved(kOverscanned, by)));
    }
}

TEST(ScaledCopyTest, MadeAgainForANewSizeVersionOrRestingPlace) {
    const engine::PremultipliedImage image = Image(64, 40, true);
    SoftwareRasteriser frame = Frame();
    ScaledCopy copy;
    EXPECT_TRUE(copy.Wants(1, kOverscanned));
    copy.Make(frame, image, 1, kOverscanned);
    EXPECT_FALSE(copy.Wants(1, kOverscanned));
    EXPECT_TRUE(copy.TakeUsed());
    EXPECT_TRUE(copy.Wants(2, kOverscanned)) << "a new raster of the image";
    EXPECT_TRUE(copy.TakeUsed());
    const SoftwareRasteriser::Quad larger = Box(-9.37f, -6.81f, 130.6f, 87.23f);
    EXPECT_TRUE(copy.Wants(1, larger)) << "a new size";
    EXPECT_FALSE(copy.Lay(frame, larger)) << "never laid at another size";
    EXPECT_TRUE(copy.TakeUsed());
    EXPECT_FALSE(copy.TakeUsed());
    EXPECT_FALSE(copy.Wants(1, kOverscanned));
    EXPECT_FALSE(copy.Wants(1, larger)) << "drawn at two sizes in a frame, made for the first alone";
    EXPECT_TRUE(copy.TakeUsed());

    // A shake moves it about: never made again for that. Resting somewhere new, it is.
    const SoftwareRasteriser::Quad elsewhere = Moved(kOverscanned, {1.25f, -0.5f});
    for (int i = 0; i < 3 * ScaledCopy::kFramesToSettle; ++i)
        EXPECT_FALSE(copy.Wants(1, Moved(kOverscanned, {0.1f * static_cast<float>(i % 7), 0.2f})));
    for (int i = 1; i < ScaledCopy::kFramesToSettle; ++i) EXPECT_FALSE(copy.Wants(1, elsewhere));
    ASSERT_TRUE(copy.Wants(1, elsewhere));
    copy.Make(frame, image, 1, elsewhere);
    EXPECT_TRUE(copy.Lay(frame, elsewhere));
    EXPECT_EQ(Pixels(frame), Plain(image, elsewhere)) << "made where it rests, it is exact there";
}

TEST(ScaledCopyTest, LaidAgainWhereItLayItPutsBackOnlyWhatWasDrawnOver) {
    const engine::PremultipliedImage image = Image(64, 40, true), sprite = Image(6, 5, false);
    SoftwareRasteriser frame = Frame();
    ScaledCopy copy;
    ASSERT_TRUE(copy.Wants(1, kOverscanned));
    copy.Make(frame, image, 1, kOverscanned);
    ASSERT_TRUE(copy.Lay(frame, kOverscanned));
    const std::vector<uint32_t> backdrop = Pixels(frame);
    // Last frame's sprite, by a tile's corner so that it touches four.
    frame.Draw(sprite, Box(28.5f, 40.2f, 37.3f, 51.6f), {}, false);
    ASSERT_NE(Pixels(frame), backdrop);
    // Pixels no draw touched are not laid again: marked, they show whether they were.
    uint32_t* untouched = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(frame.pixels())) + 5 * kWidth + 100;
    *untouched = 0x12345678;
    ASSERT_TRUE(copy.Lay(frame, kOverscanned));
    std::vector<uint32_t> expected = backdrop;
    expected[5 * kWidth + 100] = 0x12345678;
    EXPECT_EQ(Pixels(frame), expected);

    // A clear, a move or a new frame lays it whole.
    frame.Clear({});
    ASSERT_TRUE(copy.Lay(frame, kOverscanned));
    EXPECT_EQ(Pixels(frame), backdrop);
    SoftwareRasteriser other = Frame();
    ASSERT_TRUE(copy.Lay(other, kOverscanned));
    EXPECT_EQ(Pixels(other), backdrop);
}

TEST(ScaledCopyTest, NotLaidWhereMovedItWouldLeaveAGapOrWhereItIsNotWorthACopy) {
    const engine::PremultipliedImage image = Image(64, 40, true);
    SoftwareRasteriser frame = Frame();
    ScaledCopy copy;
    EXPECT_FALSE(copy.Lay(frame, kOverscanned)) << "not made yet";
    copy.Make(frame, image, 1, kOverscanned);
    // Moved past its overscan a plain draw shows the image's edge in the frame: so must this.
    const SoftwareRasteriser::Quad past = Moved(kOverscanned, {12.2f, 0});
    EXPECT_FALSE(copy.Wants(1, past));
    EXPECT_FALSE(copy.Lay(frame, past));

    EXPECT_TRUE(ScaledCopy::Suits(kOverscanned, kWidth, kHeight));
    EXPECT_FALSE(ScaledCopy::Suits(Box(10, 10, 40, 30), kWidth, kHeight)) << "small";
    EXPECT_FALSE(ScaledCopy::Suits(Box(-200, -200, 300, 300), kWidth, kHeight)) << "far past the frame";
    EXPECT_FALSE(ScaledCopy::Suits(Box(128.6f, -6.81f, -9.37f, 87.23f), kWidth, kHeight)) << "mirrored";
    SoftwareRasteriser::Quad turned = kOverscanned;
    turned[1].y += 0.5f, turned[2].y += 0.5f;
    EXPECT_FALSE(ScaledCopy::Suits(turned, kWidth, kHeight)) << "turned";
}

}  // namespace
