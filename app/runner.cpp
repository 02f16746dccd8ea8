#include "app/runner.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/platform/desktop_services.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/log.h"
#include "engine/platform/recording_services.h"
#include "engine/platform/scripted_input.h"
#include "engine/scene/data_check.h"
#include "engine/scene/load_error.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"

namespace app {
namespace {
constexpr const char* kDefaultScene = "showcase";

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

int Check(engine::World& world) {
    auto problems = engine::DataCheck::Run(world);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::fprintf(stderr, "%s: %zu problem%s\n", problems.empty() ? "data check passed" : "data check failed",
                 problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
}  // namespace

int Run(const Options& options) {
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

    engine::WorldSettings settings;
    settings.assetRoots = AssetRoots();
    settings.seed = options.seeded ? options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    settings.preferences = &preferences;
    settings.services = &services;
    engine::World world(std::move(settings));
    if (options.check) return Check(world);

    std::unique_ptr<engine::InputSource> input;
    try {
        if (!options.input.empty()) input = engine::ScriptedInput::FromFile(options.input);
        if (!options.record.empty()) input = std::make_unique<engine::InputRecorder>(std::move(input), options.record);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
    world.SetInputSource(std::move(input));

    std::string scene = options.scene.empty() ? kDefaultScene : options.scene;
    try {
        world.LoadSceneNow(scene);
    } catch (const engine::LoadError& e) {
        engine::Log::Error(e.what());
        return 1;
    }

    double dt = options.dt > 0 ? options.dt : 1.0 / 60.0;
    world.time().fixedDeltaTime = dt;
    for (long frame = 0; (options.frames < 0 || frame < options.frames) && !world.quitRequested(); ++frame)
        world.Step(dt);

    if (!options.dump.empty() && !WriteDump(world, options.dump)) return 1;
    return 0;
}

}  // namespace app
