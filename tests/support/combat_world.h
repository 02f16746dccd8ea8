// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "core/advanced_object_pooler.h"
#include "core/audio_channels.h"
#include "core/game_behaviour.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/engine/audio/audio_test_support.h"

namespace testing_support {

// A headless 10 × 10 unit arena on the shipped assets, stepped at 60 frames per second:
// gameplay objects on square sprites, pools of the shipped templates, sound channels.
class CombatWorld {
public:
    static constexpr double kFrame = 1.0 / 60;

    CombatWorld() : render(world), ui(world, render), audio(world, engine::AudioDevice::Mode::Headless) {
        world.screen() = {1000, 1000};
        world.CreateObject("Camera").Add<engine::Camera>();
        auto& channels = world.CreateObject("Channels");
        channels.SetActivated(false);
        for (int i = 0; i < 8; ++i) channels.Add<engine::AudioSource>();
        channels.Add<Kite::AudioChannels>();
        channels.SetActivated(true);
    }

    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        return s;
    }

    // A square sprite `pixels` wide: at 100 pixels a unit, 100 is a one-unit box.
    const engine::Sprite* Square(int pixels) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixels, pixels, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        sprites_.push_back(engine::Sprite::FromSurface("square", s));
        return sprites_.back().get();
    }

    // An object with a square sprite and component T, created at `at`.
    template <class T>
    T& Make(const std::string& name, engine::Vec3 at, int pixels = 100, engine::SceneObject* parent = nullptr) {
        auto& o = world.CreateObject(name, parent);
        o.SetActivated(false);
        o.SetPosition(at);
        o.Add<engine::SpriteRenderer>().sprite = Square(pixels);
        T& component = o.Add<T>();
        o.SetActivated(true);
        return component;
    }

    // A pool of copies of a shipped template under `id`.
    void Pool(const std::string& id, const std::string& templateName, int count, bool autoGrow = false) {
        auto& o = world.CreateObject("Pool " + id);
        o.SetActivated(false);
        auto& pool = o.Add<Kite::AdvancedObjectPooler>();
        pool.id = id;
        pool.pooledObject = world.Template(templateName);
        pool.initialize = count;
        pool.autoGrow = autoGrow;
        o.SetActivated(true);
    }

    // The copies of a pool's template that are in play.
    int ActiveNamed(const std::string& name) {
        int count = 0;
        world.ForEachObject([&](engine::SceneObject& o) { count += o.name() == name && o.activeInScene(); });
        return count;
    }

    // The members of an instance list that are in play, as their own class.
    template <class T>
    static std::vector<T*> InPlay(const std::vector<Kite::GameBehaviour*>& list) {
        std::vector<T*> found;
        for (auto* member : list)
            if (member->object().activeInScene()) found.push_back(static_cast<T*>(member));
        return found;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    engine::World world{Settings()};
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    engine::AudioSystem audio;
    engine::AudioClip clip = audio_test::Constant(engine::kMixRate, 0.1f, 0.1f);

private:
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

}  // namespace testing_support
