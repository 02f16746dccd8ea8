#pragma once
#include <SDL_stdinc.h>

#include <memory>

#include "app/frame_pacer.h"
#include "app/frame_timing.h"
#include "app/options.h"

namespace engine {
class RenderSystem;
class SdlInput;
class Window;
class World;
}  // namespace engine

namespace app {

// The game in a window, one frame per call: the desktop calls Frame in a loop, the browser
// from its own frame callback, so both drive the very same step.
class WindowedLoop {
public:
    // Who keeps frames to the display's rate: this loop (a desktop window), or its host
    // (a browser calls Frame once per display refresh, and waiting would only spin).
    enum class Pacing { Self, Host };
    // Opens the window. Throws std::runtime_error when none can be opened.
    WindowedLoop(const Options& options, engine::World& world, engine::RenderSystem& render, Pacing pacing);
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    // Input, one world step, drawing and presenting. False once the run is over (the frames
    // asked for are done, the game quit, or the last frame's screenshot could not be saved:
    // failed() tells).
    bool Frame();
    bool failed() const { return failed_; }
    const FrameTiming& timing() const { return timing_; }

private:
    void SaveKeyedScreenshot();

    const Options& options_;
    engine::World& world_;
    engine::RenderSystem& render_;
    std::unique_ptr<engine::Window> window_;
    // A scripted run still drains the window's events, so it stays responsive and closable.
    std::unique_ptr<engine::SdlInput> drained_;
    bool screenshotKey_ = false;
    int shots_ = 0;
    int vsync_ = 0;
    long frame_ = 0;
    Uint64 last_ = 0;
    Pacing pacing_;
    FramePacer pacer_;
    FrameTiming timing_;
    bool failed_ = false;
};

}  // namespace app
