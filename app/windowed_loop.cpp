#include "app/windowed_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/input_setup.h"
#include "engine/platform/log.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/scene/world.h"

namespace app {
namespace {
constexpr int kWidth = 1280, kHeight = 720;
// A frame that took longer than this (a stall, a breakpoint) is counted as this long.
constexpr double kLongestFrame = 0.1;

double Seconds(Uint64 counter) { return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

WindowedLoop::WindowedLoop(const Options& options, engine::World& world, engine::RenderSystem& render,
                           Pacing pacing)
    : options_(options), world_(world), render_(render), pacing_(pacing) {
    window_ = std::make_unique<engine::Window>("Starwrap", kWidth, kHeight, world.clock().displaySync > 0);
    vsync_ = world.clock().displaySync;
    auto live = std::make_unique<engine::SdlInput>(window_->sdl(), [this](int key) {
        if (key == SDLK_F12) screenshotKey_ = true;
    });
    if (!options.input.empty()) drained_ = std::move(live);
    world.SetInputSource(MakeInput(options, std::move(live)));
    world.clock().refreshRate = window_->refreshRate();
    world.clock().fixedFrameSeconds = options.dt;
    last_ = SDL_GetPerformanceCounter();
}

WindowedLoop::~WindowedLoop() = default;

bool WindowedLoop::Frame() {
    if (Finished(options_, frame_, world_)) return false;
    if (drained_) {
        std::vector<engine::InputEvent> ignored;
        drained_->Poll(frame_, ignored);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double measured = Seconds(now - last_);
    last_ = now;
    const double dt = options_.dt > 0 ? options_.dt : std::min(measured, kLongestFrame);
    world_.Step(frame_ == 0 && options_.dt <= 0 ? 1.0 / world_.clock().refreshRate : dt);
    const Uint64 stepped = SDL_GetPerformanceCounter();
    render_.Draw(window_->painter());
    const bool lastFrame = Finished(options_, frame_ + 1, world_);
    if (screenshotKey_) SaveKeyedScreenshot();
    if (lastFrame && !options_.screenshot.empty() && !window_->painter().SavePng(options_.screenshot)) {
        failed_ = true;
        return false;
    }
    if (world_.clock().displaySync != vsync_) {
        vsync_ = world_.clock().displaySync;
        window_->SetDisplaySync(vsync_ > 0);
    }
    window_->Present();
    const Uint64 drawn = SDL_GetPerformanceCounter();
    timing_.frames++;
    timing_.stepSeconds += Seconds(stepped - now);
    timing_.drawSeconds += Seconds(drawn - stepped);
    if (pacing_ == Pacing::Self)
        pacer_.Wait(Seconds(now), Seconds(SDL_GetPerformanceCounter()), vsync_, world_.clock().frameRateCap,
                    world_.clock().refreshRate);
    ++frame_;
    return !lastFrame;
}

void WindowedLoop::SaveKeyedScreenshot() {
    auto file = world_.services().DataFolder() / ("screenshot-" + std::to_string(++shots_) + ".png");
    if (window_->painter().SavePng(file.string())) engine::Log::Info("saved " + file.string());
    screenshotKey_ = false;
}

}  // namespace app
