// SPDX-License-Identifier: GPL-3.0-or-later
// A window without a GPU: the frame is drawn in place in the window's surface, in the
// surface's own order of channels, and a screenshot of it keeps its colours.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace {

using engine::Painter;
using engine::Vec2;
using Rgb = std::array<int, 3>;

Rgb At(const SDL_Surface& s, int x, int row) {
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const Uint8*>(s.pixels) + row * s.pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s.format, &r, &g, &b);
    return {r, g, b};
}

TEST(WindowFrameTest, DrawnInPlaceInTheSurfacesOrderOfChannels) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("frame", 0, 0, 40, 20, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // Red on the left, blue on the right, at its own size and enlarged (filtered).
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
        SDL_FillRect(image, &left, SDL_MapRGBA(image->format, 255, 0, 0, 255));
        SDL_FillRect(image, &right, SDL_MapRGBA(image->format, 0, 0, 255, 255));
        auto sprite = engine::Sprite::FromSurface("halves", image);
        Painter painter(window);
        painter.BeginFrame({0, 1, 0, 1});
        painter.DrawSprite(*sprite, {Vec2{0, 10}, Vec2{20, 10}, Vec2{20, 20}, Vec2{0, 20}}, {1, 1, 1, 1},
                           engine::Material::Kind::Normal);
        // Tinted to half its red: the tint follows the frame's order too.
        painter.DrawSprite(*sprite, {Vec2{20, 0}, Vec2{24, 0}, Vec2{24, 2}, Vec2{20, 2}}, {0.5f, 1, 1, 1},
                           engine::Material::Kind::Normal);
        painter.EndFrame();
        const SDL_Surface& shown = *SDL_GetWindowSurface(window);
        EXPECT_EQ(At(shown, 2, 2), (Rgb{255, 0, 0}));
        EXPECT_EQ(At(shown, 18, 2), (Rgb{0, 0, 255}));
        EXPECT_EQ(At(shown, 30, 5), (Rgb{0, 255, 0})) << "the clear colour";
        EXPECT_EQ(At(shown, 20, 19), (Rgb{128, 0, 0}));
        EXPECT_EQ(At(shown, 23, 19), (Rgb{0, 0, 255}));

        const std::filesystem::path file = std::filesystem::temp_directory_path() / "starwrap-window-frame.png";
        ASSERT_TRUE(painter.SavePng(file.string()));
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> saved(IMG_Load(file.c_str()), SDL_FreeSurface);
        std::filesystem::remove(file);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(At(*saved, 2, 2), (Rgb{255, 0, 0}));
        EXPECT_EQ(At(*saved, 18, 2), (Rgb{0, 0, 255}));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
