// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_system.h"
#include "tests/support/queued_input.h"
#include "tests/support/temp_assets.h"

namespace testing_support {

// A headless 1280 × 720 world for the menus: scenes and templates written by the test come
// first, the shipped assets after them. Input is queued by the test for the next frame.
class MenuWorld {
public:
    static constexpr double kFrame = 1.0 / 60;

    MenuWorld() : world(Settings(assets)), render(world), ui(world, render) {
        world.screen() = {1280, 720};
        auto queue = std::make_unique<QueuedInput>();
        input_ = queue.get();
        world.SetInputSource(std::move(queue));
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // A press and release at the centre of the object, in the next frame.
    void Click(const std::string& path) {
        engine::SceneObject* o = world.FindPath(path);
        if (!o) return;
        engine::Vec2 at = engine::InterfaceRect::Of(*o).ScreenCenter();
        Pointer(engine::InputEvent::Type::PointerDown, at);
        Pointer(engine::InputEvent::Type::PointerUp, at);
    }
    void Pointer(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        input_->next.push_back(e);
    }
    void Send(engine::InputEvent::Type type, engine::Key key = engine::Key::A) {
        engine::InputEvent e;
        e.type = type;
        e.key = key;
        input_->next.push_back(e);
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::SceneObject* o = world.FindPath(path);
        return o ? o->Get<T>() : nullptr;
    }

    TempAssets assets;
    engine::World world;
    engine::RenderSystem render;
    engine::InterfaceSystem ui;

private:
    static engine::WorldSettings Settings(const TempAssets& assets) {
        engine::WorldSettings s = assets.Settings();
        s.assetRoots.push_back(STARWRAP_ASSETS);
        s.assetRoots.push_back(STARWRAP_BUILD_ASSETS);
        return s;
    }

    QueuedInput* input_ = nullptr;
};

}  // namespace testing_support
