// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL_stdinc.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame_pacer.h"
#include "app/frame_timing.h"
#include "app/options.h"
#include "app/screen_notice.h"
#include "app/testing_aids.h"
#include "app/window_host.h"
#include "engine/platform/input_event.h"
#include "engine/platform/screen.h"
#include "engine/render/window.h"

namespace engine {
class DisplayWatch;
class RenderSystem;
class SdlInput;
class World;
}  // namespace engine

namespace app {

// The game in a window, one frame per call: the desktop calls Frame in a loop, the browser
// from its own frame callback, so both drive the very same step. The window's placement is
// remembered in the preferences store on a desktop; F11 and Alt+Enter toggle fullscreen, F12
// saves a screenshot into the pictures folder and says where; a desktop loop sleeps while the
// window is away or a paused level stands still; a close request, SIGTERM or the display
// losing the window end the run cleanly, with the preferences saved.
class WindowedLoop {
public:
    // Opens the window, then calls `start` to load the first scene, once the sprites' raster
    // scale is known for the window's size. Throws std::runtime_error when no window can be opened.
    WindowedLoop(const Options& options, engine::World& world, engine::RenderSystem& render, WindowHost host,
                 const std::function<void()>& start);
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    // Input, one world step, drawing and presenting. False once the run is over (the frames
    // asked for are done, the game quit, the campaign ended, the window was lost, or the
    // last frame's screenshot, the store or the campaign's table could not be saved:
    // failed() tells).
    bool Frame();
    bool failed() const { return failed_; }
    const FrameTiming& timing() const { return timing_; }
    // Something of the host's lies over the whole window (a page's "turn your phone" notice):
    // to the game a lost focus, with no touch going through.
    void SetCovered(bool covered);
    // The window's edges that the device covers (a camera cut-out, a home bar), in the window's
    // own units (a page's CSS pixels); the interface keeps out of them.
    void SetCoveredEdges(const engine::ScreenEdges& edges) { coveredEdges_ = edges; }
    engine::Painter& painter() { return window_->painter(); }

private:
    // What the host does with keys before the game sees them.
    struct HostKeys {
        bool screenshot = false, fullscreen = false;
        bool Take(int key, int modifiers);
    };

    bool CloseRequested();
    // Waits for input (or a while) instead of drawing a screen that stands still: a window
    // away, or a paused level once its panel has come in and nothing has been touched since.
    void Rest();
    // The screensaver is held off while a level is played, and only then.
    void HoldScreensaver();
    // Puts the placement in the store, where the window is the game's own to place.
    void Remember(const engine::Window::Placement& placement);
    void SaveScreenshot();
    // The covered edges in the painter's pixels.
    engine::ScreenEdges CoveredPixels() const;
    // Stores the placement, saves the store and the campaign's table; always false.
    bool End();

    const Options& options_;
    engine::World& world_;
    engine::RenderSystem& render_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::DisplayWatch> watch_;
    HostKeys host_;
    engine::SdlInput* live_ = nullptr;
    // A scripted run still reads the window's events: its close request and SIGTERM end it.
    std::unique_ptr<engine::SdlInput> drained_;
    std::vector<engine::InputEvent> windowEvents_;
    engine::Window::Placement stored_;
    engine::ScreenEdges coveredEdges_;
    std::optional<TestingAids> aids_;  // made once the window's input exists
    ScreenNotice notice_;
    Uint64 lastActive_ = 0;  // milliseconds: the last input, or the moment the level paused
    bool wasPaused_ = false;
    bool screensaverHeld_ = false;
    int vsync_ = 0;
    long frame_ = 0;
    Uint64 last_ = 0;
    WindowHost windowHost_;
    FramePacer pacer_;
    FrameTiming timing_;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace app
