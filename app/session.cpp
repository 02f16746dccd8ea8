// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "app/art_sheet.h"
#include "app/field_setter.h"
#include "app/frame_timing.h"
#include "app/input_setup.h"
#include "app/scene_preparation.h"
#include "app/testing_aids.h"
#include "app/windowed_loop.h"
#include "engine/assets/load_error.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/safe_file.h"
#include "engine/platform/services.h"
#include "engine/render/font_library.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/data_check.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "flow/level_manager.h"

namespace app {
namespace {
// The level list every level scene shares.
constexpr const char* kLevelList = "Level Manager";
// What a page's frame spends on getting a scene ready, well under what makes a page feel stuck.
constexpr double kPreparationSeconds = 0.03;

bool WriteDump(const engine::World& world, const std::string& path) {
    std::string error;
    if (engine::SafeFile::Write(path, engine::StateDump::Write(world).dump(1) + '\n', error)) return true;
    engine::Log::Error("the dump: " + error);
    return false;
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
    LevelManager::unlocking(world) = false;
    // The level played is the stored one: spawner filters and the next level read the store.
    if (world.preferences().Integer("levelIndex", 0) != index || !world.preferences().Has("levelIndex")) {
        world.preferences().SetInteger("levelIndex", index);
        world.preferences().Save();
    }
    return manager->levels[index];
}

// Prints the problems to stderr and returns the process exit code, which Begin stores as it is.
int Check(engine::World& world) {
    auto problems = engine::DataCheck::Run(world);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::fprintf(stderr, "%s: %zu problem%s\n", problems.empty() ? "data check passed" : "data check failed",
                 problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// A run that plays for no one (headless, or one that only checks or draws the data and exits)
// takes no sound card and leaves SIGTERM to end it.
bool Unattended(const Options& options) { return options.headless || options.check || !options.artSheet.empty(); }

double Seconds(Uint64 counter) { return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

// SDL and its image and font libraries, up for as long as the session lives.
struct Session::Libraries {
    explicit Libraries(const Options& options) {
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // SDL turns SIGTERM into a quit event, which only a loop reading the window's events sees.
        if (Unattended(options)) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
        // A closed terminal or a logout (SIGHUP) ends the game as SIGTERM does, through SDL's
        // own handler: the store saved, the window closed.
        if (!Unattended(options)) std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
        IMG_Init(IMG_INIT_PNG);
    }
    ~Libraries() {
        engine::FontLibrary::CloseAll();
        IMG_Quit();
        SDL_Quit();
    }
};

Session::Session(const Options& options, engine::Services& services, std::vector<std::filesystem::path> assetRoots,
                 const std::filesystem::path& preferencesFile, WindowHost windowHost)
    : options_(options), libraries_(std::make_unique<Libraries>(options)), windowHost_(windowHost) {
    preferences_ =
        std::make_unique<engine::Preferences>(preferencesFile, [&services] { services.DataFolderWritten(); });
    engine::WorldSettings settings;
    settings.assetRoots = std::move(assetRoots);
    settings.seed = options.seeded ? options.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    settings.preferences = preferences_.get();
    settings.services = &services;
    world_ = std::make_unique<engine::World>(std::move(settings));
    // A page has no threads to spare; it makes a large image in steps instead.
    world_->assets().SetRasterAside(windowHost != WindowHost::Page);
    render_ = std::make_unique<engine::RenderSystem>(*world_);
    interface_ = std::make_unique<engine::InterfaceSystem>(*world_, *render_);
    audio_ = std::make_unique<engine::AudioSystem>(
        *world_, Unattended(options) ? engine::AudioDevice::Mode::Headless : engine::AudioDevice::Mode::Device);
}

// After these resets the remaining members go in reverse order of declaration: the preferences,
// which the world pointed to, and then the SDL libraries.
Session::~Session() {
    // The world goes before SDL; its systems before the world they serve.
    loop_.reset();
    audio_.reset();
    interface_.reset();
    render_.reset();
    world_.reset();
}

// Returns false so that Begin and Frame can log, set the exit code and stop in one statement.
bool Session::Fail(const char* what) {
    engine::Log::Error(what);
    code_ = 1;
    return false;
}

bool Session::Begin() {
    if (options_.check) {
        code_ = Check(*world_);
        return false;
    }
    if (!options_.artSheet.empty()) {
        code_ = WriteArtSheet(*world_, options_.artSheet) ? 0 : 1;
        return false;
    }
    try {
        if (!options_.recordAudio.empty() && !audio_->Record(options_.recordAudio)) {
            code_ = 1;
            return false;
        }
        // A headless run plays in the shape of its screenshot from the first frame.
        if (options_.headless && options_.windowWidth)
            world_->screen() = engine::Screen::Fit(options_.windowWidth, options_.windowHeight);
        auto sets = [this] {
            for (const std::string& assignment : options_.sets) FieldSetter::Apply(*world_, assignment);
        };
        // A page's scenes are made ready over frames, the first one too: the page shows its
        // loading bar meanwhile and answers its player throughout.
        if (windowHost_ == WindowHost::Page && !options_.headless) {
            preparation_ = std::make_unique<ScenePreparation>(kPreparationSeconds);
            world_->SetLoadPreparation(preparation_.get());
        }
        auto start = [this, sets] {
            if (preparation_) {
                world_->LoadScene(StartScene(options_, *world_), engine::LoadMode::Replace, sets);
                return;
            }
            world_->LoadSceneNow(StartScene(options_, *world_));
            sets();
        };
        if (options_.headless) {
            start();
            code_ = RunHeadless();
            return false;
        }
        loop_ = std::make_unique<WindowedLoop>(options_, *world_, *render_, windowHost_, start);
        if (preparation_) preparation_->SetUpload([this](const engine::Sprite& sprite) { loop_->painter().Upload(sprite); });
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return true;
}

// Without a loop there is nothing to advance, so a call after a headless run or a failed Begin
// just returns false.
bool Session::Frame() {
    if (!loop_) return false;
    try {
        if (loop_->Frame()) return true;
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (loop_->failed()) code_ = 1;
    return false;
}

int Session::RunHeadless() {
    const double dt = options_.dt > 0 ? options_.dt : 1.0 / 60.0;
    world_->clock().fixedFrameSeconds = dt;
    FrameTiming timing;
    TestingAids aids(options_, *world_, MakeInput(options_, nullptr));
    const Uint64 started = SDL_GetPerformanceCounter();
    for (long frame = 0; !Finished(options_, frame, *world_); ++frame) {
        aids.BeforeFrame(*world_);
        world_->Step(dt);
        ++timing.frames;
        if (aids.AfterFrame(*world_)) break;
    }
    timing.stepSeconds = Seconds(SDL_GetPerformanceCounter() - started);
    if (options_.timing) std::printf("%s\n", timing.Report().c_str());
    if (!aids.Finish() || !audio_->FinishRecording()) return 1;
    if (options_.screenshot.empty()) return 0;
    engine::Sprite::FinishRasters(world_->assets());
    engine::OffscreenTarget target(world_->screen().width, world_->screen().height);
    render_->Draw(target.painter());
    return target.painter().SavePng(options_.screenshot) ? 0 : 1;
}

// Only a windowed run prints its timing here, as RunHeadless prints its own. The dump is skipped
// after a failure, and a dump that cannot be written turns success into 1.
int Session::End() {
    if (loop_ && options_.timing) std::printf("%s\n", loop_->timing().Report().c_str());
    const bool played = !options_.check && options_.artSheet.empty();
    if (code_ == 0 && played && !options_.dump.empty() && !WriteDump(*world_, options_.dump)) code_ = 1;
    std::fflush(stdout);
    return code_;
}

}  // namespace app
