// The game in a web page. The page passes the command line (from its address) and calls
// back into the game through the hooks below; the browser drives the frames, one Session
// step per animation frame, since a page must never block in a loop of its own.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/options.h"
#include "app/session.h"
#include "engine/platform/browser_services.h"
#include "engine/platform/log.h"
#include "engine/assets/assets.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"

namespace {
app::Options options;
engine::BrowserServices services;
std::unique_ptr<app::Session> session;
long framesShown = 0;

void Ended(int code) {
    EM_ASM({ if (Module.starwrapEnded) Module.starwrapEnded($0); }, code);
}

void Frame() {
    if (session->Frame()) {
        if (++framesShown == 1) {
            EM_ASM({ if (Module.starwrapFirstFrame) Module.starwrapFirstFrame(); });
            EM_ASM({ if (Module.starwrapFetchLater) Module.starwrapFetchLater(); });
        }
        return;
    }
    emscripten_cancel_main_loop();
    Ended(session->End());
}
}  // namespace

// The whole state as JSON (the --dump format), for the page and its tests. The text lives
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starwrap_dump() {
    static std::string text;
    text = session ? engine::StateDump::Write(session->world()).dump() : "null";
    return text.c_str();
}

// A file the page fetched after the start is in place (web/later_files.js).
extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_arrived(const char* file) {
    if (session) session->world().assets().Arrived(file);
}

int main(int argc, char** argv) {
    if (auto error = app::Options::Parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "starwrap: %s\n%s", error.c_str(), app::Options::Usage());
        Ended(2);
        return 2;
    }
    // The per-user sprite cache would live in the page's memory only and vanish with it.
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    try {
        std::filesystem::path preferencesFile = options.prefs.empty()
                                                    ? services.DataFolder() / "preferences.json"
                                                    : std::filesystem::path(options.prefs);
        session = std::make_unique<app::Session>(options, services,
                                                 std::vector<std::filesystem::path>{STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS},
                                                 preferencesFile, app::WindowHost::Page);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        Ended(1);
        return 1;
    }
    session->world().assets().SetOnWanted([](const std::filesystem::path& file) {
        EM_ASM({ if (Module.starwrapWant) Module.starwrapWant(UTF8ToString($0)); }, file.c_str());
    });
    if (!session->Begin()) {
        int code = session->End();
        Ended(code);
        return code;
    }
    // The browser's own frame rate (requestAnimationFrame); returns at once.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
