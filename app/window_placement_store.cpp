// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_placement_store.h"

#include <algorithm>

namespace app {
namespace {
using Placement = engine::Window::Placement;
// Turns stored integers into a window placement and back, with the command line laid over what was
// stored. Read starts from display sizing, accepts stored values that pass its checks, then hands
// the result to Asked, which can also work from a default placement. Write changes the store's
// keys without saving them.
constexpr int kMinimumWidth = Placement::kMinimumWidth, kMinimumHeight = Placement::kMinimumHeight;
}  // namespace

engine::Window::Placement WindowPlacementStore::Read(const engine::Preferences& store, const Options& options) {
    engine::Window::Placement p;
    p.width = p.height = Placement::kFromDisplay;
    // A missing key yields kFromDisplay, so the pair is accepted or refused together by the range
    // check.
    const int w = store.Integer("windowWidth", p.width), h = store.Integer("windowHeight", p.height);
    // A damaged or hand-edited size falls back whole, never to a sliver or a giant.
    if (w >= kMinimumWidth && h >= kMinimumHeight && w <= Options::kLargestWindowWidth &&
        h <= Options::kLargestWindowHeight)
        p.width = w, p.height = h;
    // A position counts only when both coordinates are stored; one alone leaves the default.
    if (store.Has("windowX") && store.Has("windowY")) {
        p.x = store.Integer("windowX");
        p.y = store.Integer("windowY");
        // kAnywhere in x stands for the whole position, so a stored y is dropped with it.
        if (p.x == engine::Window::Placement::kAnywhere) p.y = p.x;
    }
    p.fullscreen = store.Integer("windowFullscreen", 0) == 1;
    p.maximised = store.Integer("windowMaximised", 0) == 1;
    return Asked(options, p);
}

engine::Window::Placement WindowPlacementStore::Asked(const Options& options, engine::Window::Placement p) {
    // A zero width means no size was asked for. An asked size is raised to the minimum and cancels
    // a stored fullscreen or maximised state.
    if (options.windowWidth) {
        p.width = std::max(options.windowWidth, kMinimumWidth), p.height = std::max(options.windowHeight, kMinimumHeight);
        p.fullscreen = p.maximised = false;
    }
    // Comes after the size, so asking for both still gives fullscreen.
    if (options.fullscreen) p.fullscreen = true;
    return p;
}

void WindowPlacementStore::Write(engine::Preferences& store, const engine::Window::Placement& p) {
    store.SetInteger("windowWidth", p.width);
    store.SetInteger("windowHeight", p.height);
    store.SetInteger("windowX", p.x);
    store.SetInteger("windowY", p.y);
    store.SetInteger("windowFullscreen", p.fullscreen ? 1 : 0);
    store.SetInteger("windowMaximised", p.maximised ? 1 : 0);
}

}  // namespace app
