// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace testing_support {

struct Rgba {
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

// A sprite of one colour, width × height pixels, 100 pixels per world unit.
inline std::unique_ptr<engine::Sprite> SolidSprite(const std::string& name, int width, int height, Rgba colour = {},
                                                   engine::Vec2 pivot = {0.5f, 0.5f}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    return engine::Sprite::FromSurface(name, s, 100, pivot);
}

}  // namespace testing_support
