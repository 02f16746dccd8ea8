// SPDX-License-Identifier: GPL-3.0-or-later
// SVG sprites at a raster scale: more texels for a larger view, the same size in the world.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/render/premultiplied_image.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite.h"
#include "tests/support/same_pixels.h"
#include "tests/support/temp_assets.h"

namespace {

using testing_support::SamePixels;

using engine::Sprite;

class SpriteRasterTest : public ::testing::Test {
protected:
    SpriteRasterTest() {
        scratch.Write("sprites/dot.svg",
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><circle cx="4" cy="3" r="2" fill="#fff"/></svg>)");
        scratch.Write("sprites/ember.svg",
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><circle cx="4" cy="3" r="2" fill="#f60"/></svg>)");
        scratch.Write("sprites/later.svg",
                      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="4"><rect width="10" height="4" fill="#0f0"/></svg>)");
        setenv("XDG_CACHE_HOME", (scratch.root() / "cache").c_str(), 1);
    }
    ~SpriteRasterTest() override { unsetenv("XDG_CACHE_HOME"); }
    testing_support::TempAssets scratch;
    engine::World world{scratch.Settings()};
};

TEST_F(SpriteRasterTest, ALargerRasterKeepsTheDeclaredSizeAndIsMadeForLaterSpritesToo) {
    const Sprite* dot = world.assets().Get<Sprite>("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->surface()->w, 8);
    const engine::Vec2 worldSize = dot->worldSize();
    const int version = dot->rasterVersion();
    dot->premultiplied(false);  // made at scale 1, to be made again

    Sprite::RasteriseAll(world.assets(), 2);
    EXPECT_EQ(dot->surface()->w, 16);
    EXPECT_EQ(dot->surface()->h, 12);
    EXPECT_EQ(dot->width(), 8);
    EXPECT_EQ(dot->height(), 6);
    EXPECT_EQ(dot->worldSize().x, worldSize.x);
    EXPECT_NE(dot->rasterVersion(), version);
    EXPECT_EQ(dot->premultiplied(false).width(), 16);
    EXPECT_EQ(dot->premultiplied(true).height(), 12);

    // Fetched for the first time after RasteriseAll, so 20 texels for a declared width of 10 show
    // that the scale also holds for later loads.
    const Sprite* later = world.assets().Get<Sprite>("later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->surface()->w, 20);
    EXPECT_EQ(later->width(), 10);
}

// A backdrop drawn from a copy lets go of its pixels: what it hands over is the image made
// from them, in either order of channels, read from the cache or from the pixels, which come
// back when next asked for.
TEST_F(SpriteRasterTest, ReleasedPixelsAreHandedOverAndComeBack) {
    const Sprite* dot = world.assets().Get<Sprite>("ember");
    ASSERT_NE(dot, nullptr);
    const engine::PremultipliedImage red = dot->premultiplied(false), blue = dot->premultiplied(false, true);
    ASSERT_FALSE(std::equal(red.framed(), red.framed() + red.stride() * 8, blue.framed()));
    auto same = [](const engine::PremultipliedImage& a, const engine::PremultipliedImage& b) {
        const size_t texels = static_cast<size_t>(a.stride()) * (a.height() + 2);
        return a.width() == b.width() && a.height() == b.height() && a.opaque() == b.opaque() &&
               std::equal(a.framed(), a.framed() + texels, b.framed());
    };
    // The red-first one was made already and is handed over; the blue-first one is read from the cache.
    for (bool blueFirst : {false, true}) {
        SCOPED_TRACE(blueFirst ? "blue first" : "red first");
        const std::unique_ptr<engine::PremultipliedImage> taken = dot->ReleasePixels(false, blueFirst);
        ASSERT_NE(taken, nullptr);
        EXPECT_TRUE(same(*taken, blueFirst ? blue : red));
        ASSERT_NE(dot->surface(), nullptr) << "read again";
        EXPECT_EQ(dot->surface()->w, 8);
        EXPECT_TRUE(same(dot->premultiplied(false, blueFirst), blueFirst ? blue : red));
    }
    // Nowhere to read them again from: a sprite made in code keeps its pixels.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    const auto made = Sprite::FromSurface("made", pixels);
    EXPECT_EQ(made->ReleasePixels(false, false), nullptr);
    EXPECT_EQ(made->surface(), pixels);
}

// A 4K view asks for three times the declared size; a sprite that would then pass the largest
// raster is made at the largest scale that fits, keeping its declared size, never refused.
TEST_F(SpriteRasterTest, ASpriteTooLargeForTheScaleIsRasterisedAtTheLargestThatFits) {
    scratch.Write("sprites/backdrop.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.25in" height="6"><rect width="24" height="6" fill="#00f"/></svg>)");
    scratch.Write("sprites/wide.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1920 480"><rect width="1920" height="480"/></svg>)");
    const Sprite* small = world.assets().Get<Sprite>("backdrop");
    ASSERT_NE(small, nullptr);
    Sprite::RasteriseAll(world.assets(), 3);
    const Sprite* wide = world.assets().Get<Sprite>("wide");
    ASSERT_NE(wide, nullptr);
    // 2.13 times (in hundredths, as the cache keys it), rounded by the image library.
    EXPECT_LE(wide->surface()->w, 4096);
    EXPECT_GE(wide->surface()->w, 4080);
    EXPECT_NEAR(wide->surface()->h, 1022, 2);
    EXPECT_EQ(wide->width(), 1920);
    EXPECT_EQ(wide->height(), 480);
    EXPECT_FLOAT_EQ(wide->rasterScale(), 2.13f);
    EXPECT_EQ(small->surface()->w, 72) << "a sprite that fits keeps the scale asked for";

    Sprite::RasteriseAll(world.assets(), 1);
    EXPECT_EQ(wide->surface()->w, 1920);
    Sprite::RasteriseAll(world.assets(), 2.5f);
    EXPECT_GE(wide->surface()->w, 4080) << "a loaded sprite is capped alike";
    EXPECT_LE(wide->surface()->w, 4096);
}

// On a page a large image is first shown coarse, then whole once its rows are all made, at
// the declared size throughout; a small one is made at once as anywhere. A backdrop is large
// at the page's own scale too.
TEST_F(SpriteRasterTest, OnAPageALargeImageIsShownCoarseUntilItIsMadeInSteps) {
    scratch.Write("sprites/backdrop.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080"><rect width="1920" height="1080" fill="#123"/>)"
                  R"(<circle cx="900" cy="500" r="300" fill="#fc0"/></svg>)");
    const struct {
        float scale;
        int coarseWidth, dotWidth;
    } cases[] = {{1.5f, 360, 12}, {1, 240, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        engine::World page(scratch.Settings());
        page.assets().SetRasterInSteps(true);
        Sprite::RasteriseAll(page.assets(), c.scale);
        const Sprite* dot = page.assets().Get<Sprite>("dot");
        const Sprite* backdrop = page.assets().Get<Sprite>("backdrop");
        ASSERT_TRUE(dot && backdrop);
        EXPECT_FALSE(dot->coarse());
        EXPECT_EQ(dot->surface()->w, c.dotWidth);
        EXPECT_TRUE(backdrop->coarse());
        EXPECT_EQ(backdrop->surface()->w, c.coarseWidth);
        EXPECT_EQ(backdrop->width(), 1920);
        EXPECT_EQ(backdrop->height(), 1080);
        const engine::Vec2 worldSize = backdrop->worldSize();
        const int version = backdrop->rasterVersion();

        Sprite::RasteriseInSteps(page.assets(), 1e-4);
        EXPECT_TRUE(backdrop->coarse()) << "a short step leaves rows to make";
        for (int i = 0; i < 10000 && backdrop->coarse(); ++i) Sprite::RasteriseInSteps(page.assets(), 1e-3);
        EXPECT_FALSE(backdrop->coarse());
        EXPECT_EQ(backdrop->surface()->w, static_cast<int>(1920 * c.scale));
        EXPECT_EQ(backdrop->surface()->h, static_cast<int>(1080 * c.scale));
        EXPECT_EQ(backdrop->rasterScale(), c.scale);
        EXPECT_NE(backdrop->rasterVersion(), version);
        EXPECT_EQ(backdrop->worldSize().x, worldSize.x);
        EXPECT_TRUE(backdrop->opaque());
    }
}

// Off the page, a backdrop the cache lacks is never rasterised whole on the loading thread:
// it is shown coarse, then whole (the same pixels as a raster made at once), taken by the
// frame loop without waiting or waited for before a screenshot, and kept for the next run,
// which reads it at once.
TEST_F(SpriteRasterTest, ALargeImageTheCacheLacksIsMadeAsideAndKept) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080"><rect width="1920" height="1080" fill="#123"/>)"
        R"(<circle cx="900" cy="500" r="300" fill="#fc0"/></svg>)";
    scratch.Write("sprites/backdrop.svg", svg);
    SDL_Surface* whole = engine::RasterCache::Rasterise(svg, 1);
    ASSERT_NE(whole, nullptr);
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waited for" : "taken by the frame loop");
        std::filesystem::remove_all(scratch.root() / "cache");
        engine::World cold(scratch.Settings());
        cold.assets().SetRasterAside(true);
        const std::uint64_t before = engine::RasterCache::PixelsRasterisedHere();
        const Sprite* backdrop = cold.assets().Get<Sprite>("backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_LT(engine::RasterCache::PixelsRasterisedHere() - before, 1920u * 1080 / 8) << "only the coarse raster";
        EXPECT_TRUE(backdrop->coarse());
        EXPECT_EQ(backdrop->surface()->w, 240);
        EXPECT_EQ(backdrop->width(), 1920);
        if (wait) Sprite::FinishRasters(cold.assets());
        for (int i = 0; i < 10000 && backdrop->coarse(); ++i) {
            Sprite::RasteriseInSteps(cold.assets(), 1e-3);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(backdrop->coarse());
        EXPECT_TRUE(SamePixels(*backdrop->surface(), *whole));
        EXPECT_EQ(backdrop->rasterScale(), 1);

        engine::World warm(scratch.Settings());
        warm.assets().SetRasterAside(true);
        const std::uint64_t warmBefore = engine::RasterCache::PixelsRasterisedHere();
        const Sprite* again = warm.assets().Get<Sprite>("backdrop");
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->coarse()) << "read from the cache at once";
        EXPECT_EQ(engine::RasterCache::PixelsRasterisedHere(), warmBefore);
        EXPECT_TRUE(SamePixels(*again->surface(), *whole));
    }
    SDL_FreeSurface(whole);
}

TEST(SpriteRasterScaleTest, ViewsTallerThan720PixelsGetSpritesInStepsOfAHalf) {
    // The expected scale is height / 720 taken to the nearest half, but not below 1: 900 / 720 =
    // 1.25 lies midway and goes up to 1.5, 1600 / 720 = 2.22 goes down to 2, and 400 stays at 1.
    const std::pair<int, float> cases[] = {{400, 1}, {720, 1}, {900, 1.5f}, {1080, 1.5f},
                                           {1440, 2}, {1600, 2}, {1800, 2.5f}, {2160, 3}};
    for (auto [height, scale] : cases) EXPECT_EQ(Sprite::RasterScaleFor(height), scale) << height;
}

}  // namespace
