// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "engine/render/painter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// A frame drawn in memory by SDL's software renderer: screenshots without a display.
class OffscreenTarget {
public:
    // Throws std::runtime_error when the surface cannot be made.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    Painter& painter() { return *painter_; }
    SDL_Surface* surface() const { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace engine
