// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowed_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/input_setup.h"
#include "app/window_placement_store.h"
#include "core/game_behaviour.h"
#include "engine/platform/gamepad_keys.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/timestamped_file.h"
#include "engine/render/display_watch.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "flow/game.h"

namespace app {
namespace {
// A frame that took longer than this (a stall, a breakpoint) is counted as this long.
constexpr double kLongestFrame = 0.1;
// While the window is away the loop wakes this often (or at once for an event).
constexpr int kAwayWaitMilliseconds = 250;
// A paused level is drawn at full rate while its panel comes in and for a while after any
// input (the focus ring, a pressed button), then twice a second.
constexpr Uint64 kPausedLivelyMilliseconds = 600;
constexpr int kPausedWaitMilliseconds = 500;
// What a frame spends on the images made in steps: well under what makes a page feel stuck.
constexpr double kRasterStepSeconds = 0.03;
constexpr const char* kPicturesSubfolder = "Starwrap";

// A path as the player would type it: the home folder as "~".
std::string Readable(const std::filesystem::path& file) {
    const char* home = std::getenv("HOME");
    const std::string text = file.string();
    if (home && *home && text.starts_with(std::string(home) + "/")) return "~" + text.substr(std::strlen(home));
    return text;
}

// A level is on the screen and not paused.
bool LevelInPlay(engine::World& world) { return Game::instance(world) && !Kite::GameBehaviour::paused(world); }

// Divides a performance counter value by its frequency: 5,000,000 ticks at 10 MHz make 0.5 s.
double Seconds(Uint64 counter) { return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void SetIcon(engine::Window& window, engine::World& world) {
    std::string error;
    const engine::Sprite* icon = world.assets().Get<engine::Sprite>("game_icon", &error);
    if (icon && icon->surface()) window.SetIcon(*icon->surface());
    else engine::Log::Warning("no window icon: " + error);
}

// Sprites rasterised for the drawable's pixels (a HiDPI screen's included), again when the
// window's size moves them to another raster scale.
void RasteriseForTheView(engine::World& world, const engine::Painter& painter) {
    const float scale =
        engine::Sprite::RasterScaleFor(engine::Screen::Fit(painter.width(), painter.height()).viewHeight());
    // Frame calls this every time, so the comparison keeps the sprites from being rasterised again
    // when the scale has not moved.
    if (scale != world.assets().rasterScale()) engine::Sprite::RasteriseAll(world.assets(), scale);
}
}  // namespace

bool WindowedLoop::HostKeys::Take(int key, int modifiers) {
    // The assignment both raises the flag and returns true, which marks the key as taken; Frame
    // acts on the flag later. Enter without Alt returns false and is left to the game.
    if (key == SDLK_F12) return screenshot = true;
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)))
        return fullscreen = true;
    return false;
}

WindowedLoop::WindowedLoop(const Options& options, engine::World& world, engine::RenderSystem& render,
                           WindowHost host, const std::function<void()>& start)
    : options_(options), world_(world), render_(render), windowHost_(host) {
    engine::Preferences& store = world.preferences();
    const engine::Window::Placement placement = host == WindowHost::Desktop ? WindowPlacementStore::Read(store, options)
                                                                         : WindowPlacementStore::Asked(options);
    // The scene may ask for another display sync: Frame passes it on.
    vsync_ = world.clock().displaySync;
    window_ = std::make_unique<engine::Window>("Starwrap", placement, vsync_ > 0);
    watch_ = std::make_unique<engine::DisplayWatch>(window_->sdl(), [&store] {
        store.Save();
        engine::Log::Error("the display connection was lost; preferences saved");
    });
    // A page must answer its player at every frame: a large image is made over several.
    world.assets().SetRasterInSteps(host == WindowHost::Page);
    RasteriseForTheView(world, window_->painter());
    start();
    // A page's icons are the page's own (its manifest and favicon).
    if (host == WindowHost::Desktop) SetIcon(*window_, world);
    engine::GamepadKeys::AddMappings(world.services().DataFolder() / "gamecontrollerdb.txt");
    auto live = std::make_unique<engine::SdlInput>(window_->sdl(),
                                                   [this](int key, int mods) { return host_.Take(key, mods); });
    live_ = live.get();
    if (!options.input.empty()) drained_ = std::move(live);
    aids_.emplace(options, world, MakeInput(options, std::move(live)));
    render.AddLayer(&notice_);
    world.clock().refreshRate = window_->refreshRate();
    world.clock().fixedFrameSeconds = options.dt;
    Remember(stored_ = window_->placement());
    last_ = SDL_GetPerformanceCounter();
}

WindowedLoop::~WindowedLoop() {
    render_.RemoveLayer(&notice_);
    if (screensaverHeld_) SDL_EnableScreenSaver();
}

void WindowedLoop::Rest() {
    // A browser must never block: it stops calling while its page is hidden. A scripted run
    // keeps its pace.
    if (drained_ || windowHost_ != WindowHost::Desktop) return;
    if (live_->away()) {
        SDL_WaitEventTimeout(nullptr, kAwayWaitMilliseconds);
        return;
    }
    const bool paused = Game::instance(world_) && Kite::GameBehaviour::paused(world_);
    const Uint64 now = SDL_GetTicks64();
    if (paused && !wasPaused_) lastActive_ = now;
    wasPaused_ = paused;
    if (!paused || now - lastActive_ < kPausedLivelyMilliseconds || notice_.showing(now)) return;
    // Only the player's input makes the screen lively again, not the window system's chatter.
    if (SDL_WaitEventTimeout(nullptr, kPausedWaitMilliseconds) &&
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE) > 0)
        lastActive_ = SDL_GetTicks64();
}

void WindowedLoop::HoldScreensaver() {
    const bool hold = windowHost_ == WindowHost::Desktop && LevelInPlay(world_);
    if (hold == screensaverHeld_) return;
    screensaverHeld_ = hold;
    if (hold) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool WindowedLoop::CloseRequested() {
    // In an ordinary run nothing is polled here: the window's input went into the world's own
    // input source.
    if (!drained_) return false;
    windowEvents_.clear();
    drained_->Poll(frame_, windowEvents_);
    return std::any_of(windowEvents_.begin(), windowEvents_.end(),
                       [](const engine::InputEvent& e) { return e.type == engine::InputEvent::Type::Quit; });
}

void WindowedLoop::Remember(const engine::Window::Placement& placement) {
    if (windowHost_ == WindowHost::Desktop) WindowPlacementStore::Write(world_.preferences(), placement);
}

bool WindowedLoop::Frame() {
    if (ended_) return false;
    if (Finished(options_, frame_, world_) || CloseRequested()) return End();
    Rest();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double measured = Seconds(now - last_);
    last_ = now;
    const double dt = options_.dt > 0 ? options_.dt : std::min(measured, kLongestFrame);
    RasteriseForTheView(world_, window_->painter());
    world_.screen().covered = CoveredPixels();
    // A scene being made ready has the frame's share to itself.
    if (!world_.loadPending()) engine::Sprite::RasteriseInSteps(world_.assets(), kRasterStepSeconds);
    aids_->BeforeFrame(world_);
    world_.Step(frame_ == 0 && options_.dt <= 0 ? 1.0 / world_.clock().refreshRate : dt);
    const bool campaignOver = aids_->AfterFrame(world_);
    HoldScreensaver();
    const Uint64 stepped = SDL_GetPerformanceCounter();
    if (watch_->windowLost()) {
        engine::Log::Error("the window was destroyed by the display; ending");
        failed_ = true;
        return End();
    }
    if (host_.fullscreen) window_->ToggleFullscreen();
    host_.fullscreen = false;
    if (engine::Window::Placement placed = window_->placement(); !(placed == stored_))
        Remember(stored_ = placed);
    const bool lastFrame = campaignOver || Finished(options_, frame_ + 1, world_);
    const bool shot = lastFrame && !options_.screenshot.empty();
    // A hidden window's frames are not drawn (nobody would see them), unless one is to be saved.
    const bool drawn = !live_->hidden() || host_.screenshot || shot;
    if (shot) engine::Sprite::FinishRasters(world_.assets());
    if (drawn) render_.Draw(window_->painter());
    if (host_.screenshot) SaveScreenshot();
    if (shot && !window_->painter().SavePng(options_.screenshot)) failed_ = true;
    if (world_.clock().displaySync != vsync_) {
        vsync_ = world_.clock().displaySync;
        window_->SetDisplaySync(vsync_ > 0);
    }
    const Uint64 drawnAt = SDL_GetPerformanceCounter();
    // The wait comes before presenting, so a frame is shown on the schedule however long its
    // drawing took, not that much later.
    if (windowHost_ == WindowHost::Desktop && !lastFrame)
        pacer_.Wait(Seconds(now), Seconds(drawnAt), vsync_, world_.clock().frameRateCap, world_.clock().refreshRate);
    const Uint64 waited = SDL_GetPerformanceCounter();
    if (drawn) window_->Present();
    const Uint64 presented = SDL_GetPerformanceCounter();
    timing_.frames++;
    timing_.stepSeconds += Seconds(stepped - now);
    timing_.drawSeconds += Seconds(drawnAt - stepped) + Seconds(presented - waited);
    if (drawn) timing_.Shown(Seconds(presented)), pacer_.Shown(Seconds(presented));
    ++frame_;
    if (lastFrame) return End();
    return true;
}

void WindowedLoop::SetCovered(bool covered) { live_->SetCovered(covered); }

engine::ScreenEdges WindowedLoop::CoveredPixels() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_->sdl(), &width, &height);
    if (width <= 0 || height <= 0) return {};
    const float across = static_cast<float>(window_->painter().width()) / static_cast<float>(width);
    const float up = static_cast<float>(window_->painter().height()) / static_cast<float>(height);
    // Rounded outwards: a part of a pixel under a cut-out is still covered.
    auto scaled = [](int units, float by) { return static_cast<int>(std::ceil(static_cast<float>(units) * by)); };
    return {scaled(coveredEdges_.left, across), scaled(coveredEdges_.right, across), scaled(coveredEdges_.top, up),
            scaled(coveredEdges_.bottom, up)};
}

void WindowedLoop::SaveScreenshot() {
    host_.screenshot = false;
    engine::Services& services = world_.services();
    const std::filesystem::path folder = services.PicturesFolder() / kPicturesSubfolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = engine::TimestampedFile::In(folder, "starwrap", ".png");
    if (error || !window_->painter().SavePng(file.string())) {
        engine::Log::Error("cannot save a screenshot in " + folder.string() + (error ? ": " + error.message() : ""));
        notice_.Show("Cannot save a screenshot in " + Readable(folder), SDL_GetTicks64());
        return;
    }
    // A browser keeps its pictures in the data folder.
    services.DataFolderWritten();
    engine::Log::Info("saved " + file.string());
    notice_.Show("Screenshot saved: " + Readable(file), SDL_GetTicks64());
}

bool WindowedLoop::End() {
    ended_ = true;
    engine::Preferences& store = world_.preferences();
    Remember(window_->placement());
    if (!store.Save() || !aids_->Finish()) failed_ = true;
    return false;
}

}  // namespace app
