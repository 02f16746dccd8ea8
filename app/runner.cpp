// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/runner.h"

#include <SDL.h>

#include <new>
#include <optional>

#include "app/data_roots.h"
#include "app/session.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/log.h"
#include "engine/platform/private_folder.h"
#include "engine/platform/recording_services.h"
#include "engine/platform/user_folders.h"

namespace app {
namespace {
// The store a run uses: the one named, the per-user one of a windowed game, or one in a
// private folder of this run (headless runs never share a store by accident).
std::filesystem::path PreferencesFile(const Options& options, engine::Services& services,
                                      std::optional<engine::PrivateFolder>& privateFolder) {
    if (!options.prefs.empty()) return options.prefs;
    if (!options.headless) return services.DataFolder() / "preferences.json";
    privateFolder.emplace();
    return privateFolder->path() / "preferences.json";
}

int RunSession(const Options& options, engine::Services& services, std::vector<std::filesystem::path> roots,
               const std::filesystem::path& preferencesFile) {
    Session session(options, services, std::move(roots), preferencesFile);
    if (session.Begin())
        while (session.Frame()) {
        }
    return session.End();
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
    std::string dataError;
    std::vector<std::filesystem::path> roots = DataRoots::Find(DataRoots::ExecutableFolder(), dataError);
    if (roots.empty()) {
        engine::Log::Error(dataError);
        return 1;
    }
    // Everything outside the process (files, memory) can fail; none of it may end the run
    // with an uncaught exception.
    try {
        if (!options.headless && options.prefs.empty())
            engine::UserFolders::MoveEarlierData(engine::UserFolders::EarlierData(), services.DataFolder());
        std::optional<engine::PrivateFolder> privateFolder;
        std::filesystem::path preferencesFile = PreferencesFile(options, services, privateFolder);
        if (privateFolder) {
            headlessServices.dataFolder = privateFolder->path();
            headlessServices.picturesFolder = privateFolder->path() / "pictures";
        }
        return RunSession(options, services, std::move(roots), preferencesFile);
    } catch (const std::bad_alloc&) {
        engine::Log::Error("out of memory");
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    return 1;
}

}  // namespace app
