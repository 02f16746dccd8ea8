/*
 * Runs the whole game in a desktop window inside one call, and returns 1 when the window is lost
 * or when the preferences, the campaign's table or the last frame's screenshot cannot be saved,
 * otherwise 0. RunWindowed opens the window, rasterises the sprites, calls start and builds the
 * input before the loop begins. Each turn polls or waits, steps the world between the aids' hooks,
 * applies host keys and placement changes, then draws, saves, presents and paces. Every way out of
 * the loop leads to the final save.
 */
#include "app/windowed_run.h"

#include "app/testing_aids.h"

#include <SDL.h>

#include <algorithm>

#include "app/frame_pacer.h"
#include "app/input_choice.h"
#include "app/window_placement_store.h"
#include "core/centre_message.h"
#include "engine/platform/gamepad_keys.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/display_watch.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "flow/game.h"

namespace app {
namespace {
// A frame that took longer than this (a stall, a breakpoint) is counted as this long.
constexpr double kLongestFrame = 0.1;
// While the window is away the loop wakes this often (or at once for an event).
constexpr int kAwayWaitMilliseconds = 250;
constexpr float kMessageSeconds = 1.0f;

double Seconds(Uint64 counter) { return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void SetIcon(engine::Window& window, engine::World& world) {
    std::string error;
    const engine::Sprite* icon = world.assets().Get<engine::Sprite>("game_icon", &error);
    if (icon && icon->surface()) window.SetIcon(*icon->surface());
    else engine::Log::Warning("no window icon: " + error);
}

// What the host does with keys before the game sees them.
struct HostKeys {
    bool screenshot = false, fullscreen = false;

    bool Take(int key, int modifiers) {
        if (key == SDLK_F12) return screenshot = true;
        // Enter counts only while Alt is held; alone it falls through to false and stays the
        // game's.
        if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)))
            return fullscreen = true;
        return false;
    }
};

// Sprites rasterised for the drawable's pixels (a HiDPI screen's included), again when the
// window's size moves them to another raster scale.
void RasteriseForTheView(engine::World& world, const engine::Painter& painter) {
    const float scale =
        engine::Sprite::RasterScaleFor(engine::Screen::Fit(painter.width(), painter.height()).viewHeight());
    if (scale != world.assets().rasterScale()) engine::Sprite::RasteriseAll(world.assets(), scale);
}

void SaveScreenshot(engine::World& world, engine::Painter& painter, int number) {
    auto file = world.services().DataFolder() / ("screenshot-" + std::to_string(number) + ".png");
    // A picture that cannot be saved is dropped without a message on screen, and the exit code
    // stays as it is.
    if (!painter.SavePng(file.string())) return;
    engine::Log::Info("saved " + file.string());
    Kite::CentreMessage* messages = Kite::CentreMessage::current;
    const Game* game = Game::instance;
    if (messages && game) messages->Message(game->font, game->fontSize * 2 / 3, {1, 1, 1, 1}, "Screenshot saved",
                                            kMessageSeconds, 0);
}
}  // namespace

int RunWindowed(const Options& options, engine::World& world, engine::RenderSystem& render,
                const std::function<void()>& start) {
    engine::Preferences& store = world.preferences();
    // The scene may ask for another display sync: the loop below passes it on.
    int vsync = world.clock().displaySync;
    engine::Window window("Starwrap", WindowPlacementStore::Read(store, options), vsync > 0);
    engine::DisplayWatch watch(window.sdl(), [&store] {
        store.Save();
        engine::Log::Error("the display connection was lost; preferences saved");
    });
    RasteriseForTheView(world, window.painter());
    start();
    SetIcon(window, world);
    engine::GamepadKeys::AddMappings(world.services().DataFolder() / "gamecontrollerdb.txt");
    HostKeys host;
    // The handler refers to host, so this input may be polled only while RunWindowed is running.
    auto ownLive = std::make_unique<engine::SdlInput>(window.sdl(), [&host](int key, int mods) { return host.Take(key, mods); });
    engine::SdlInput* live = ownLive.get();
    // A scripted run still reads the window's events: its close request and SIGTERM end it.
    std::unique_ptr<engine::SdlInput> drained;
    // After this move ownLive is empty, so ChooseInput gets a null pointer in a scripted run; live
    // stays valid, as drained owns the object.
    if (!options.input.empty()) drained = std::move(ownLive);
    TestingAids aids(options, world, ChooseInput(options, std::move(ownLive)));
    world.clock().refreshRate = window.refreshRate();
    world.clock().fixedFrameSeconds = options.dt;
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer;
    std::vector<engine::InputEvent> windowEvents;
    int shots = 0, code = 0;
    engine::Window::Placement stored = window.placement();
    WindowPlacementStore::Write(store, stored);
    // A negative options.frames sets no limit; 3 runs frames 0, 1 and 2, and 0 runs none.
    for (long frame = 0; !(options.frames >= 0 && frame >= options.frames) && !world.quitRequested(); ++frame) {
        if (drained) {
            windowEvents.clear();
            drained->Poll(frame, windowEvents);
            if (std::any_of(windowEvents.begin(), windowEvents.end(),
                            [](const engine::InputEvent& e) { return e.type == engine::InputEvent::Type::Quit; }))
                break;
        } else if (live->away()) {
            // The null event pointer leaves the event that ends the wait in the queue, for the
            // next poll to find.
            SDL_WaitEventTimeout(nullptr, kAwayWaitMilliseconds);
        }
        RasteriseForTheView(world, window.painter());
        Uint64 now = SDL_GetPerformanceCounter();
        // Includes the time spent waiting, which the cap at kLongestFrame keeps from becoming one
        // big step: 2 s counts as 0.1 s.
        double measured = Seconds(now - last);
        last = now;
        double dt = options.dt > 0 ? options.dt : std::min(measured, kLongestFrame);
        aids.BeforeFrame(world);
        // last was set just before the loop, so the first measured time says nothing about a
        // frame's length; one refresh interval is used unless dt is fixed.
        world.Step(frame == 0 && options.dt <= 0 ? 1.0 / world.clock().refreshRate : dt);
        const bool campaignOver = aids.AfterFrame(world);
        if (watch.windowLost()) {
            engine::Log::Error("the window was destroyed by the display; ending");
            code = 1;
            break;
        }
        if (host.fullscreen) window.ToggleFullscreen();
        host.fullscreen = false;
        // This now is a placement that lives only within the if; the pacer further down uses the
        // counter of the same name.
        if (engine::Window::Placement now = window.placement(); !(now == stored))
            WindowPlacementStore::Write(store, stored = now);
        // Looks one frame ahead: with options.frames at 3 it is true at frame 2, in time to save
        // the final screenshot.
        const bool lastFrame =
            campaignOver || (options.frames >= 0 && frame + 1 >= options.frames) || world.quitRequested();
        const bool shot = lastFrame && !options.screenshot.empty();
        // A hidden window's frames are not drawn (nobody would see them), unless one is to be saved.
        const bool drawn = !live->hidden() || host.screenshot || shot;
        if (drawn) render.Draw(window.painter());
        if (host.screenshot) SaveScreenshot(world, window.painter(), ++shots);
        host.screenshot = false;
        if (shot && !window.painter().SavePng(options.screenshot)) code = 1;
        // vsync holds what the window was last told, so SetDisplaySync is called only on a change.
        if (world.clock().displaySync != vsync) {
            vsync = world.clock().displaySync;
            window.SetDisplaySync(vsync > 0);
        }
        if (drawn) window.Present();
        // The loop's own condition does not know about the campaign, hence the break; a frame
        // limit or a quit ends the loop at its next check.
        if (campaignOver) break;
        pacer.Wait(Seconds(now), Seconds(SDL_GetPerformanceCounter()), vsync, world.clock().frameRateCap,
                   world.clock().refreshRate);
    }
    WindowPlacementStore::Write(store, window.placement());
    if (!store.Save() || !aids.Finish()) code = 1;
    return code;
}

}  // namespace app
