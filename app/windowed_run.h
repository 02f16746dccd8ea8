#pragma once
#include <functional>

#include "app/options.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace app {

// The frame loop in a desktop window: its placement remembered in the preferences store,
// F11 and Alt+Enter for fullscreen, F12 for a screenshot, a sleeping loop while the window
// is away, and a clean end (preferences saved) on a close request, SIGTERM, or the display
// losing the window. `start` loads the first scene, once the window is open and the sprites'
// raster scale is known for its size. Returns the exit code.
int RunWindowed(const Options& options, engine::World& world, engine::RenderSystem& render,
                const std::function<void()>& start);

}  // namespace app
