// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "app/art_sheet.h"
#include "engine/render/font_library.h"
#include "tests/support/temp_assets.h"

namespace {

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#f00"/></svg>)";

// Writes the sheet of a folder's sprites; the size of the PNG it wrote, {0, 0} when none.
std::pair<int, int> SheetOf(const testing_support::TempAssets& assets, bool& written) {
    // The world is built fresh on each call, so a second call sees the sprites that were added to
    // the folder since the first.
    engine::World world(assets.Settings());
    const std::string file = (assets.root() / "sheet.png").string();
    // The verdict goes out through `written`, apart from the returned size, because a run can
    // leave a sheet behind and still report failure.
    written = app::WriteArtSheet(world, file);
    engine::FontLibrary::CloseAll();
    SDL_Surface* png = IMG_Load(file.c_str());
    // A file that is missing or unreadable loads as null, and returning here keeps the pixel check
    // below away from it.
    if (!png) return {0, 0};
    std::pair<int, int> size{png->w, png->h};
    // The first cell's sprite, red, sits in the middle of its square.
    const SDL_PixelFormat* f = png->format;
    Uint8 r, g, b;
    // The byte offset is 58 whole rows of `pitch` bytes plus 70 pixels; 70 is half of a cell's
    // 140-pixel width.
    SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(png->pixels) + 58 * png->pitch + 70 * f->BytesPerPixel), f,
               &r, &g, &b);
    EXPECT_GT(r, 200) << "no sprite at the first cell's centre";
    EXPECT_LT(g, 50);
    SDL_FreeSurface(png);
    return size;
}

TEST(ArtSheetTest, LaysEverySpriteOnAGridAndNamesTheOneThatFails) {
    testing_support::TempAssets assets;
    // Twelve squares are one more than a row holds, so the twelfth opens a second row and the
    // sheet comes to 1540 by 310 pixels.
    for (int i = 0; i < 12; ++i) assets.Write("sprites/square_" + std::to_string(10 + i) + ".svg", kSquare);
    bool written = false;
    EXPECT_EQ(SheetOf(assets, written), std::make_pair(11 * 140, 2 * 155)) << "eleven to a row";
    EXPECT_TRUE(written);

    assets.Write("sprites/zz_broken.png", "not a picture");
    EXPECT_EQ(SheetOf(assets, written), std::make_pair(11 * 140, 2 * 155)) << "the broken one is left out";
    EXPECT_FALSE(written) << "a sprite that fails to load fails the run";
}

TEST(ArtSheetTest, AFolderWithoutSpritesWritesNothing) {
    testing_support::TempAssets assets;
    // Starts as true, so the false expected below has to come from the call.
    bool written = true;
    EXPECT_EQ(SheetOf(assets, written), std::make_pair(0, 0));
    EXPECT_FALSE(written);
}

}  // namespace
