// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

struct SDL_Window;

namespace engine {

// Watches the window's X display connection, so that losing it or the window ends the game
// cleanly instead of in Xlib's own report and exit. A lost connection calls `onLost` (which
// must touch neither SDL nor the display: it may save files and log) and ends the process;
// a window destroyed by another client is only noted, for the frame loop to end on.
// Does nothing on other video drivers.
class DisplayWatch {
public:
    DisplayWatch(SDL_Window* window, std::function<void()> onLost);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The display reported the window gone.
    bool windowLost() const;
    // The exit status after a lost connection.
    static constexpr int kLostStatus = 1;
};

}  // namespace engine
