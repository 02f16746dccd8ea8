// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/options.h"
#include "engine/platform/preferences.h"
#include "engine/render/window.h"

namespace app {

// The window's size, position and fullscreen state beside the game's keys in the
// preferences store ("windowWidth", "windowHeight", "windowX", "windowY", "windowFullscreen",
// "windowMaximised").
class WindowPlacementStore {
public:
    // The stored placement with the command line's wishes over it; sized from the display
    // (Placement::kFromDisplay) and centred when nothing usable is stored.
    static engine::Window::Placement Read(const engine::Preferences& store, const Options& options);
    // The command line's wishes over `start`.
    static engine::Window::Placement Asked(const Options& options, engine::Window::Placement start = {});
    // Sets the keys; saving is the caller's.
    static void Write(engine::Preferences& store, const engine::Window::Placement& placement);
};

}  // namespace app
