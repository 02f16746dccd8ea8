// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/display_watch.h"

namespace engine {

// A page's canvas has no display connection to lose.
DisplayWatch::DisplayWatch(SDL_Window*, std::function<void()>) {}
DisplayWatch::~DisplayWatch() = default;
bool DisplayWatch::windowLost() const { return false; }

}  // namespace engine
