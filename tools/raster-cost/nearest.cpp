// SPDX-License-Identifier: GPL-3.0-or-later
// The nearest-texel rasteriser that filtering replaced, built from the tree's history under its
// own namespace, so both can draw the same frames in one process. The run script fetches it.
#include <SDL.h>

#include <vector>

#include "quads.h"
#define engine nearest
#include "software_rasteriser.cpp"
#undef engine

namespace nearest {
namespace {
struct Board {
    SoftwareRasteriser frame;
    std::vector<SDL_Surface*> images;  // straight alpha, as it reads them
};
}  // namespace

void* Make(const std::vector<SDL_Surface*>& images, int width, int height) {
    auto* board = new Board;
    board->frame.Resize(width, height);
    for (SDL_Surface* image : images) board->images.push_back(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0));
    return board;
}

void Draw(void* state, const std::vector<CostQuad>& quads) {
    auto* board = static_cast<Board*>(state);
    board->frame.Clear({10, 10, 30, 255});
    for (const CostQuad& q : quads) {
        SoftwareRasteriser::Quad corners;
        for (int i = 0; i < 4; ++i) corners[i] = {q.corners[i][0], q.corners[i][1]};
        board->frame.Draw(*board->images[q.sprite], corners, {}, false);
    }
}
}  // namespace nearest
