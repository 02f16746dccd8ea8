// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {
// Xlib's handlers are plain functions: what they need is kept here, for the one window.
std::function<void()>* lostHandler = nullptr;
std::atomic<unsigned long> watched{0};
std::atomic<bool> lost{false};
XErrorHandler earlierErrorHandler = nullptr;

int OnError(Display* display, XErrorEvent* error) {
    const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (aboutWindow && error->resourceid == watched.load()) {
        lost = true;
        return 0;
    }
    return earlierErrorHandler ? earlierErrorHandler(display, error) : 0;
}

// Xlib ends the process when this returns: the handler saves what it can first.
int OnConnectionLost(Display*) {
    if (lostHandler && *lostHandler) (*lostHandler)();
    std::_Exit(DisplayWatch::kLostStatus);
}
}  // namespace

DisplayWatch::DisplayWatch(SDL_Window* window, std::function<void()> onLost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    lostHandler = new std::function<void()>(std::move(onLost));
    watched = info.info.x11.window;
    lost = false;
    earlierErrorHandler = XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

DisplayWatch::~DisplayWatch() {
    if (!lostHandler) return;
    // The window is closed after this: its errors about a window already gone stay quiet.
    delete lostHandler;
    lostHandler = nullptr;
}

bool DisplayWatch::windowLost() const { return lost.load(); }

}  // namespace engine
