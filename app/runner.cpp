#include "app/runner.h"
#include "app/frame_pacer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/field_setter.h"
#include "app/options.h"
#include "app/testing_aids.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/log.h"
#include "engine/platform/recording_services.h"
#include "engine/platform/scripted_input.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/font_library.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/scene/data_check.h"
#include "engine/assets/load_error.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "flow/level_manager.h"

namespace app {
namespace {
// The level list every level scene shares.
constexpr const char* kLevelList = "Level Manager";
constexpr int kWidth = 1280, kHeight = 720;
// A frame that took longer than this (a stall, a breakpoint) is counted as this long.
constexpr double kLongestFrame = 0.1;

std::vector<std::filesystem::path> AssetRoots() {
    std::vector<std::filesystem::path> roots;
    if (const char* overridden = std::getenv("STARWRAP_ASSETS")) roots.emplace_back(overridden);
    roots.emplace_back(STARWRAP_ASSETS);
    roots.emplace_back(STARWRAP_BUILD_ASSETS);
    return roots;
}

bool WriteDump(const engine::World& world, const std::string& path) {
    std::ofstream out(path);
    out << engine::StateDump::Write(world).dump(1) << '\n';
    if (!out) {
        engine::Log::Error("cannot write the dump to " + path);
        return false;
    }
    return true;
}

// The scene to start: the one asked for, the asked level from the level list, or else the
// home screen (the list's exit scene). Throws std::runtime_error naming the problem.
std::string StartScene(const Options& options, engine::World& world) {
    if (!options.scene.empty()) return options.scene;
    engine::SceneObject* list = world.Template(kLevelList);
    auto* manager = list ? list->Get<LevelManager>() : nullptr;
    if (!manager || manager->levels.empty())
        throw std::runtime_error(std::string("no level list: templates/") + kLevelList + ".json needs a LevelManager");
    if (!options.level) {
        if (manager->OnExitGame.empty())
            throw std::runtime_error(std::string("templates/") + kLevelList + ".json: LevelManager.OnExitGame names no home scene");
        return manager->OnExitGame;
    }
    int index = options.level - 1;
    if (index >= manager->Count())
        throw std::runtime_error("level " + std::to_string(options.level) + " is not built yet; the list has " +
                                 std::to_string(manager->Count()) + " levels");
    // The level played is the stored one: spawner filters and the next level read the store.
    if (world.preferences().Integer("levelIndex", 0) != index || !world.preferences().Has("levelIndex")) {
        world.preferences().SetInteger("levelIndex", index);
        world.preferences().Save();
    }
    return manager->levels[index];
}

int Check(engine::World& world) {
    auto problems = engine::DataCheck::Run(world);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::fprintf(stderr, "%s: %zu problem%s\n", problems.empty() ? "data check passed" : "data check failed",
                 problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// The scripted or recorded input of the command line, over the window's own events.
std::unique_ptr<engine::InputSource> MakeInput(const Options& options, std::unique_ptr<engine::InputSource> live) {
    std::unique_ptr<engine::InputSource> input =
        options.input.empty() ? std::move(live) : engine::ScriptedInput::FromFile(options.input);
    if (!options.record.empty()) input = std::make_unique<engine::InputRecorder>(std::move(input), options.record);
    return input;
}

bool Finished(const Options& options, long frame, const engine::World& world) {
    return (options.frames >= 0 && frame >= options.frames) || world.quitRequested();
}

int RunHeadless(const Options& options, engine::World& world, engine::RenderSystem& render) {
    world.SetInputSource(MakeInput(options, nullptr));
    double dt = options.dt > 0 ? options.dt : 1.0 / 60.0;
    world.clock().fixedFrameSeconds = dt;
    TestingAids aids(options);
    for (long frame = 0; !Finished(options, frame, world); ++frame) {
        aids.BeforeFrame(world);
        world.Step(dt);
        if (aids.AfterFrame(world)) break;
    }
    if (!aids.Finish()) return 1;
    if (options.screenshot.empty()) return 0;
    engine::OffscreenTarget target(kWidth, kHeight);
    render.Draw(target.painter());
    return target.painter().SavePng(options.screenshot) ? 0 : 1;
}

double Seconds(Uint64 counter) { return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency()); }

int RunWindowed(const Options& options, engine::World& world, engine::RenderSystem& render) {
    engine::Window window("Starwrap", kWidth, kHeight, world.clock().displaySync > 0);
    int vsync = world.clock().displaySync;
    bool screenshotKey = false;
    auto live = std::make_unique<engine::SdlInput>(window.sdl(), [&screenshotKey](int key) {
        if (key == SDLK_F12) screenshotKey = true;
    });
    // A scripted run still drains the window's events, so it stays responsive and closable.
    std::unique_ptr<engine::SdlInput> drained;
    if (!options.input.empty()) drained = std::move(live);
    world.SetInputSource(MakeInput(options, std::move(live)));
    world.clock().refreshRate = window.refreshRate();
    world.clock().fixedFrameSeconds = options.dt;
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer;
    int shots = 0;
    TestingAids aids(options);
    bool campaignOver = false;
    for (long frame = 0; !campaignOver && !Finished(options, frame, world); ++frame) {
        if (drained) {
            std::vector<engine::InputEvent> ignored;
            drained->Poll(frame, ignored);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double measured = Seconds(now - last);
        last = now;
        double dt = options.dt > 0 ? options.dt : std::min(measured, kLongestFrame);
        aids.BeforeFrame(world);
        world.Step(frame == 0 && options.dt <= 0 ? 1.0 / world.clock().refreshRate : dt);
        campaignOver = aids.AfterFrame(world);
        render.Draw(window.painter());
        bool lastFrame = Finished(options, frame + 1, world);
        if (screenshotKey) {
            auto file = world.services().DataFolder() / ("screenshot-" + std::to_string(++shots) + ".png");
            if (window.painter().SavePng(file.string())) engine::Log::Info("saved " + file.string());
            screenshotKey = false;
        }
        if (lastFrame && !options.screenshot.empty() && !window.painter().SavePng(options.screenshot)) return 1;
        if (world.clock().displaySync != vsync) {
            vsync = world.clock().displaySync;
            window.SetDisplaySync(vsync > 0);
        }
        window.Present();
        pacer.Wait(Seconds(now), Seconds(SDL_GetPerformanceCounter()), vsync, world.clock().frameRateCap,
                   world.clock().refreshRate);
    }
    return aids.Finish() ? 0 : 1;
}
}  // namespace

int Run(const Options& options) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    engine::RecordingServices headlessServices;
    engine::DesktopServices desktopServices([] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    engine::Services& services = options.headless ? static_cast<engine::Services&>(headlessServices) : desktopServices;
    std::filesystem::path prefsFile =
        options.prefs.empty() ? services.DataFolder() / "preferences.json" : std::filesystem::path(options.prefs);
    engine::Preferences preferences(prefsFile);

    int code = 0;
    {
        engine::WorldSettings settings;
        settings.assetRoots = AssetRoots();
        settings.seed = options.seeded ? options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
        settings.preferences = &preferences;
        settings.services = &services;
        engine::World world(std::move(settings));
        engine::RenderSystem render(world);
        engine::InterfaceSystem interface(world, render);
        engine::AudioSystem audio(world, options.headless || options.check ? engine::AudioDevice::Mode::Headless
                                                                           : engine::AudioDevice::Mode::Device);
        if (options.check) {
            code = Check(world);
        } else {
            try {
                world.LoadSceneNow(StartScene(options, world));
                for (const std::string& assignment : options.sets) FieldSetter::Apply(world, assignment);
                code = options.headless ? RunHeadless(options, world, render) : RunWindowed(options, world, render);
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
                code = 1;
            }
            if (code == 0 && !options.dump.empty() && !WriteDump(world, options.dump)) code = 1;
        }
    }
    engine::FontLibrary::CloseAll();
    IMG_Quit();
    SDL_Quit();
    return code;
}

}  // namespace app
