#pragma once
#include <SDL.h>

// What both rasterisers are given: the sprites' images and each frame's quads, in screen pixels.
struct CostSprite {
    SDL_Surface* surface;
};
struct CostQuad {
    int sprite;
    float corners[4][2];
};
