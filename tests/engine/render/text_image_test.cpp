// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/font_family.h"
#include "engine/render/font_library.h"
#include "engine/render/text_image.h"

namespace {

long InkOf(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    long ink = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) ink += static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    SDL_FreeSurface(rgba);
    return ink;
}

// At 12 pixels the default family's underscores and descenders reach a row past the skip
// between lines: every line's ink must reach the image whole, the last line's below its box.
TEST(TextImageTest, DescendersOfEveryLineAreKept) {
    TTF_Font* font = engine::FontLibrary::Get(engine::FontFamily::FileOf(engine::FontFamily::kDefaultFamily), 12);
    ASSERT_NE(font, nullptr) << "the default family is not installed";
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "g_y", SDL_Color{255, 255, 255, 255});
    ASSERT_GT(line->h, TTF_FontLineSkip(font)) << "this font needs no room below its lines; the case shows nothing";
    const long oneLine = InkOf(line);
    SDL_FreeSurface(line);

    engine::TextImage text;
    ASSERT_TRUE(text.Update("g_y\ng_y\ng_y", nullptr, 12, engine::TextImage::Align::Left));
    EXPECT_EQ(InkOf(text.image().surface), 3 * oneLine);
    const engine::Vec2 box = engine::TextImage::Measure("g_y\ng_y\ng_y", nullptr, 12);
    EXPECT_GT(text.below(), 0);
    EXPECT_EQ(text.size().y, box.y + text.below());
    engine::FontLibrary::CloseAll();
}

// Widths are kept per font and line, so a text measured again is not shaped again: each
// answer is the font's own, at any size, for short lines and long, across fonts closed and
// opened again.
TEST(TextImageTest, AMeasuredTextIsTheFontsOwnWidthEveryTime) {
    const std::string file = engine::FontFamily::FileOf(engine::FontFamily::kDefaultFamily);
    struct Case {
        const char* text;
        int size;
    } cases[] = {{"Shield", 20}, {"Shield", 40}, {"Shiel", 40}, {"250+", 64},
                 {"a line longer than the kept ones are, measured whole", 30}};
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            for (int again = 0; again < 2; ++again) {
                TTF_Font* font = engine::FontLibrary::Get(file, c.size);
                ASSERT_NE(font, nullptr) << "the default family is not installed";
                int w = 0, h = 0;
                TTF_SizeUTF8(font, c.text, &w, &h);
                EXPECT_EQ(engine::TextImage::Measure(c.text, nullptr, c.size).x, static_cast<float>(w))
                    << c.text << " at " << c.size << ", round " << round;
            }
        engine::FontLibrary::CloseAll();
    }
}

}  // namespace
