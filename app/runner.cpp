#include "app/runner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "app/data_roots.h"
#include "app/field_setter.h"
#include "app/input_choice.h"
#include "app/options.h"
#include "app/testing_aids.h"
#include "app/windowed_run.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/log.h"
#include "engine/platform/private_folder.h"
#include "engine/platform/recording_services.h"
#include "engine/platform/user_folders.h"
#include "engine/render/font_library.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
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

bool Finished(const Options& options, long frame, const engine::World& world) {
    return (options.frames >= 0 && frame >= options.frames) || world.quitRequested();
}

int RunHeadless(const Options& options, engine::World& world, engine::RenderSystem& render) {
    double dt = options.dt > 0 ? options.dt : 1.0 / 60.0;
    world.clock().fixedFrameSeconds = dt;
    TestingAids aids(options, world, ChooseInput(options, nullptr));
    for (long frame = 0; !Finished(options, frame, world); ++frame) {
        aids.BeforeFrame(world);
        world.Step(dt);
        if (aids.AfterFrame(world)) break;
    }
    if (!aids.Finish()) return 1;
    if (options.screenshot.empty()) return 0;
    engine::OffscreenTarget target(world.screen().width, world.screen().height);
    render.Draw(target.painter());
    return target.painter().SavePng(options.screenshot) ? 0 : 1;
}

// The store a run uses: the one named, the per-user one of a windowed game, or one in a
// private folder of this run (headless runs never share a store by accident).
std::filesystem::path PreferencesFile(const Options& options, engine::Services& services,
                                      std::optional<engine::PrivateFolder>& privateFolder) {
    if (!options.prefs.empty()) return options.prefs;
    if (!options.headless) return services.DataFolder() / "preferences.json";
    privateFolder.emplace();
    return privateFolder->path() / "preferences.json";
}

int RunWorld(const Options& options, engine::Services& services, engine::Preferences& preferences,
             std::vector<std::filesystem::path> roots) {
    engine::WorldSettings settings;
    settings.assetRoots = std::move(roots);
    settings.seed = options.seeded ? options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    settings.preferences = &preferences;
    settings.services = &services;
    engine::World world(std::move(settings));
    engine::RenderSystem render(world);
    engine::InterfaceSystem interface(world, render);
    engine::AudioSystem audio(world, options.headless || options.check ? engine::AudioDevice::Mode::Headless
                                                                       : engine::AudioDevice::Mode::Device);
    if (options.check) return Check(world);
    if (!options.recordAudio.empty() && !audio.Record(options.recordAudio)) return 1;
    // A headless run plays in the shape of its screenshot from the first frame.
    if (options.headless && options.windowWidth)
        world.screen() = engine::Screen::Fit(options.windowWidth, options.windowHeight);
    auto start = [&] {
        world.LoadSceneNow(StartScene(options, world));
        for (const std::string& assignment : options.sets) FieldSetter::Apply(world, assignment);
    };
    int code = 0;
    if (options.headless) start(), code = RunHeadless(options, world, render);
    else code = RunWindowed(options, world, render, start);
    if (code == 0 && !options.dump.empty() && !WriteDump(world, options.dump)) code = 1;
    return code;
}
}  // namespace

int Run(const Options& options) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL turns SIGTERM into a quit event, which only a loop reading the window's events sees.
    if (options.headless || options.check) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    if (!options.headless && options.prefs.empty())
        engine::UserFolders::MoveEarlierData(engine::UserFolders::EarlierData(), services.DataFolder());
    std::string dataError;
    std::vector<std::filesystem::path> roots = DataRoots::Find(DataRoots::ExecutableFolder(), dataError);
    if (roots.empty()) {
        engine::Log::Error(dataError);
        SDL_Quit();
        return 1;
    }
    int code = 1;
    // Everything outside the process (files, memory) can fail; none of it may end the run
    // with an uncaught exception.
    try {
        std::optional<engine::PrivateFolder> privateFolder;
        engine::Preferences preferences(PreferencesFile(options, services, privateFolder));
        if (privateFolder) {
            headlessServices.dataFolder = privateFolder->path();
            headlessServices.picturesFolder = privateFolder->path() / "pictures";
        }
        code = RunWorld(options, services, preferences, std::move(roots));
    } catch (const std::bad_alloc&) {
        engine::Log::Error("out of memory");
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    engine::FontLibrary::CloseAll();
    IMG_Quit();
    SDL_Quit();
    return code;
}

}  // namespace app
