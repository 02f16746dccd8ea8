// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "app/options.h"
#include "app/window_host.h"

namespace engine {
class AudioSystem;
class InterfaceSystem;
class Preferences;
class RenderSystem;
class Services;
class World;
}  // namespace engine

namespace app {

class ScenePreparation;
class WindowedLoop;

// One run of the game from its command line: SDL, the preferences, the world and its
// systems. A windowed run advances one frame per Frame call, so the desktop's loop and the
// browser's frame callback drive the same step; a headless run or a data check is done
// whole by Begin.
class Session {
public:
    // Starts SDL and builds the world on the data in `assetRoots` (in search order), with its
    // preferences store in `preferencesFile`. Throws std::runtime_error when SDL cannot start.
    Session(const Options& options, engine::Services& services, std::vector<std::filesystem::path> assetRoots,
            const std::filesystem::path& preferencesFile, WindowHost windowHost = WindowHost::Desktop);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the start scene and opens the window. False when nothing is left for Frame to
    // do: a check, a headless run, or a failure (each logged).
    bool Begin();
    // One windowed frame; false once the run is over.
    bool Frame();
    // Writes the dump and the timing asked for. Returns the exit code: 0 success, 1 a run
    // or data failure.
    int End();

    engine::World& world() { return *world_; }
    // The window's frame loop; null for a headless run, a check, or before Begin.
    WindowedLoop* windowedLoop() { return loop_.get(); }

private:
    bool Fail(const char* what);
    int RunHeadless();

    const Options& options_;
    struct Libraries;
    std::unique_ptr<Libraries> libraries_;
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::InterfaceSystem> interface_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<ScenePreparation> preparation_;  // a page's, for as long as the world
    std::unique_ptr<WindowedLoop> loop_;
    WindowHost windowHost_;
    int code_ = 0;
};

}  // namespace app
