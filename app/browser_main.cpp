// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a web page. The page passes the command line (from its address) and calls
// back into the game through the hooks below; the browser drives the frames, one Session
// step per animation frame, since a page must never block in a loop of its own.
#include <SDL.h>
#include <emscripten.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/session.h"
#include "app/windowed_loop.h"
#include "engine/platform/browser_services.h"
#include "engine/platform/log.h"
#include "engine/assets/assets.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "ui/notice.h"

namespace {
// The page's one game: the browser calls in through plain functions, which share these.
app::Options options;
engine::BrowserServices services;
std::unique_ptr<app::Session> session;
bool begun = false;
long framesShown = 0;
// What the page has to tell the player, shown at the start of the next frame.
std::string notice;

// What the player is told of the page's storage, by the number the page reports (web/pre.js).
constexpr std::array<const char*, 3> kStorageProblems = {
    "This browser keeps no site data: progress will not be kept",   // none, or site data blocked
    "Progress could not be saved: this browser refused to keep it",  // a write refused
    "Progress could not be saved: the browser's storage is full",    // the quota used up
};

void Ended(int code) {
    EM_ASM({ if (Module.starwrapEnded) Module.starwrapEnded($0); }, code);
}

// The window opens and the first scene is asked for in the first frame, a task of its own
// after the start's.
bool Begin() {
    session->world().assets().SetOnWanted([](const std::filesystem::path& file) {
        EM_ASM({ if (Module.starwrapWant) Module.starwrapWant(UTF8ToString($0)); }, file.c_str());
    });
    if (session->Begin()) return true;
    emscripten_cancel_main_loop();
    Ended(session->End());
    return false;
}

void Frame() {
    if (!begun) {
        begun = true;
        Begin();
        return;
    }
    if (!notice.empty()) {
        Notice::Show(session->world(), notice);
        notice.clear();
    }
    if (session->Frame()) {
        // A page may be closed at any moment, without a frame to come: a change waiting for
        // the store is written once the frame is done, and copied to the browser's storage
        // outside it.
        session->world().preferences().SaveIfChanged();
        // The first scene is made ready over frames under the page's loading bar: the first
        // frame shown is the first one with a scene.
        engine::World& world = session->world();
        if (world.loadedScenes().empty()) {
            if (world.loadPending()) return;
            engine::Log::Error("the first scene could not be loaded");
            emscripten_cancel_main_loop();
            Ended(1);
            return;
        }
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

// The scenes loaded, a line each: what the whole state says of them, at a fraction of its cost
// (a test that waits for a scene reads it every few frames). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* starwrap_scenes() {
    static std::string text;
    text.clear();
    if (session)
        for (const std::string& scene : session->world().loadedScenes()) text += scene + '\n';
    return text.c_str();
}

// A file the page fetched after the start is in place (web/later_files.js).
extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_arrived(const char* file) {
    if (session) session->world().assets().Arrived(file);
}

// The phone's back gesture, as the phone's back key: the game goes back from where it is (a
// level's pause panel, the game-over panel, or leaving from the home screen).
extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

// The page's cover over the game ("turn your phone sideways") shown or taken away.
extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_cover(int covered) {
    if (app::WindowedLoop* loop = session ? session->windowedLoop() : nullptr) loop->SetCovered(covered != 0);
}

// The page's safe-area insets in CSS pixels: the edges the phone covers.
extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_covered_edges(int left, int right, int top, int bottom) {
    if (app::WindowedLoop* loop = session ? session->windowedLoop() : nullptr)
        loop->SetCoveredEdges({left, right, top, bottom});
}

extern "C" EMSCRIPTEN_KEEPALIVE void starwrap_storage_problem(int problem) {
    if (problem >= 0 && static_cast<size_t>(problem) < kStorageProblems.size()) notice = kStorageProblems[problem];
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
    // The browser's own frame rate (requestAnimationFrame); returns at once.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
