#include "app/runner.h"

#include <SDL.h>

#include "app/session.h"
#include "engine/platform/desktop_services.h"
#include "engine/platform/log.h"
#include "engine/platform/recording_services.h"

namespace app {

int Run(const Options& options) {
    engine::RecordingServices headlessServices;
    engine::DesktopServices desktopServices([] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    engine::Services& services = options.headless ? static_cast<engine::Services&>(headlessServices) : desktopServices;
    try {
        Session session(options, services);
        if (session.Begin())
            while (session.Frame()) {
            }
        return session.End();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}

}  // namespace app
