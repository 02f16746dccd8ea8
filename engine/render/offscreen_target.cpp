// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/offscreen_target.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

// Stacks a surface, a software renderer drawing into it and a painter on that renderer, each
// needing the one before.
OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("cannot make an off-screen frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw off-screen: ") + SDL_GetError());
    painter_ = std::make_unique<Painter>(renderer_);
}

OffscreenTarget::~OffscreenTarget() {
    // Taken down in reverse: the painter destroys textures that belong to the renderer, and the
    // renderer draws into the surface.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
