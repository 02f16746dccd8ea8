// SPDX-License-Identifier: GPL-3.0-or-later
// A large SVG made a band of rows at a time comes out as the whole raster would.
#include "engine/render/banded_raster.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using engine::BandedRaster;

// Everything after the root's opening tag, which each test puts in front. The raw strings need the
// "svg" delimiter because url(#g) and the transforms are followed by a quote, which would end a
// plain one. Several shapes reach further than their plain numbers say: the first ellipse, turned
// by 60 degrees, spans about 26 units above and below its centre rather than 6, the stroked circle
// reaches 4 + 3 = 7 units, and the circle in the group is drawn at y 130.
const char kBody[] =
    R"svg(<defs><radialGradient id="g" cx="0.3" cy="0.4" r="0.8"><stop offset="0" stop-color="#ffd080"/>)svg"
    R"svg(<stop offset="1" stop-color="#2040a0"/></radialGradient></defs><rect width="300" height="200" fill="url(#g)"/>)svg"
    R"svg(<circle cx="150" cy="90" r="70" fill="#c03" fill-opacity="0.6"/><path d="M10 190 L290 20 L280 190 Z" fill="#3c9"/>)svg"
    // Shapes a band leaves out when they cannot touch its rows, and shapes every band keeps.
    R"svg(<circle cx="20" cy="12" r="3" fill="#fff"/><circle cx="280" cy="185.5" r="2.5" fill="#fff" opacity="0.8"/>)svg"
    R"svg(<ellipse cx="60" cy="150" rx="30" ry="6" fill="#ff0" transform="rotate(60 60 150)"/>)svg"
    R"svg(<ellipse cx="240" cy="60" rx="25" ry="5" fill="#0ff" transform="rotate(30 100 100)"/>)svg"
    R"svg(<circle cx="100" cy="30" r="4" fill="none" stroke="#fff" stroke-width="6"/>)svg"
    R"svg(<g transform="translate(0 120)"><circle cx="200" cy="10" r="5" fill="#f0f"/></g><!-- <circle cx="1" cy="1" r="1"/> --></svg>)svg";

// The reference to compare with, made in one go. It is converted to RGBA32 so that the bytes lie
// in the same order on every machine. The caller frees the result.
SDL_Surface* Whole(const std::string& svg, int width, int height) {
    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(data, width, height);
    SDL_RWclose(data);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

TEST(BandedRasterTest, BandsMakeTheWholeRasterWhateverTheRootSays) {
    // The second root has a declaration before it, commas in its viewBox, single quotes and a px
    // unit. The third is half the size of its viewBox, so one unit of the file is not one pixel.
    const char* roots[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200")",
        R"(<?xml version="1.0"?><svg id="x" xmlns="http://www.w3.org/2000/svg" viewBox="0,0,300,200" width='300px' height="200" preserveAspectRatio="xMidYMid")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="100" viewBox="0 0 300 200")",
    };
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const std::string svg = std::string(root) + ">" + kBody;
        auto banded = BandedRaster::Start(svg, 1.5f);
        ASSERT_NE(banded, nullptr);
        // Counts the steps that left rows to do. The limit in the loop makes a raster that never
        // finishes fail instead of hanging.
        int steps = 0;
        while (!banded->Step(1e-4)) ASSERT_LT(++steps, 10000);
        EXPECT_GT(steps, 3) << "a short step makes a few rows, not the whole";
        // The surface now belongs to the test, which frees it below.
        SDL_Surface* image = banded->Take();
        ASSERT_NE(image, nullptr);
        SDL_Surface* whole = Whole(svg, image->w, image->h);
        // Both sizes must agree before the loops index the two surfaces with one width and height.
        ASSERT_EQ(whole->w, image->w);
        ASSERT_EQ(whole->h, image->h);
        // An edge's curves are flattened afresh in each band, so a few edge pixels come out a
        // little more or less covered; nothing else moves.
        int off = 0, worst = 0;
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                // The largest difference among the four channels, so a pixel counts once in "off"
                // however many of them differ.
                int most = 0;
                for (int c = 0; c < 4; ++c)
                    most = std::max(most, std::abs(static_cast<Uint8*>(image->pixels)[y * image->pitch + 4 * x + c] -
                                                   static_cast<Uint8*>(whole->pixels)[y * whole->pitch + 4 * x + c]));
                off += most > 0;
                worst = std::max(worst, most);
            }
        // 48 of 255 is about 0.19 of the full range.
        EXPECT_LE(worst, 48) << "a fifth of a pixel's coverage at most";
        EXPECT_LT(off, image->w * image->h / 66) << "under 1.5% of the pixels";
        SDL_FreeSurface(image);
        SDL_FreeSurface(whole);
    }
}

// Shown until the bands are done, the coarse raster is the whole image less the root's shapes
// under a pixel across.
TEST(BandedRasterTest, TheCoarseRasterLeavesOutOnlyShapesUnderAPixel) {
    const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200")";
    std::string lessStars = std::string(">") + kBody;
    // At a scale of 0.1 these circles are 0.6 and 0.5 pixels across. The stroked circle stays,
    // being 8 + 6 = 14 units or 1.4 pixels across with its stroke.
    for (const char* star : {R"(<circle cx="20" cy="12" r="3" fill="#fff"/>)",
                             R"(<circle cx="280" cy="185.5" r="2.5" fill="#fff" opacity="0.8"/>)"}) {
        // The text must match the body letter for letter. If a star is edited there but not here,
        // the assert says so before the erase.
        const size_t at = lessStars.find(star);
        ASSERT_NE(at, std::string::npos) << star;
        lessStars.erase(at, std::string(star).size());
    }
    // No step is taken: the coarse raster is to be had before any band is made.
    auto banded = BandedRaster::Start(root + ">" + kBody, 1.5f);
    ASSERT_NE(banded, nullptr);
    // A pixel is ten of the file's units: the stars go, the rest stays.
    SDL_Surface* coarse = banded->Coarse(0.1f);
    ASSERT_NE(coarse, nullptr);
    // 300 x 0.1 = 30 by 200 x 0.1 = 20 pixels.
    SDL_Surface* expected = Whole(root + lessStars, 30, 20);
    ASSERT_EQ(coarse->w, 30);
    ASSERT_EQ(coarse->h, 20);
    // Exact equality is asked for, because neither raster is made in bands. Rows are compared one
    // at a time since the pitch may be wider than 30 x 4 bytes, and the padding means nothing.
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(0, std::memcmp(static_cast<Uint8*>(coarse->pixels) + y * coarse->pitch,
                                 static_cast<Uint8*>(expected->pixels) + y * expected->pitch, 30 * 4))
            << "row " << y;
    SDL_FreeSurface(coarse);
    SDL_FreeSurface(expected);
}

TEST(BandedRasterTest, ARootThatCannotBeCutIsLeftToAWholeRaster) {
    // In order: a size in inches, no width or height, a viewBox of zero width, and an attribute
    // without quotes.
    const char* roots[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="3in" height="2in")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 0 200")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" id=bare)",
    };
    // Null tells the caller to rasterise the whole file instead.
    for (const char* root : roots) EXPECT_EQ(BandedRaster::Start(std::string(root) + ">" + kBody, 1.5f), nullptr) << root;
}

}  // namespace
