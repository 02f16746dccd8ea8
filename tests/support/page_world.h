// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/platform/recording_services.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/support/temp_assets.h"

namespace testing_support {

// A headless world for interface pages on a 1280 × 720 screen (one screen pixel per
// reference pixel), with recording services and the sprites ship (64 × 64), alien
// (48 × 40) and boss (96 × 80).
class PageWorld {
public:
    static constexpr double FRAME = 1.0 / 60;

    PageWorld() {
        Sprite("ship", 64, 64);
        Sprite("alien", 48, 40);
        Sprite("boss", 96, 80);
    }

    void Sprite(const std::string& name, int width, int height) const {
        std::string w = std::to_string(width), h = std::to_string(height);
        assets.Write("sprites/" + name + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w +
                                                     R"(" height=")" + h + R"("><rect width=")" + w + R"(" height=")" +
                                                     h + R"(" fill="#fff"/></svg>)");
    }

    // Loads a scene of these objects at once.
    void Load(const std::string& objects) {
        assets.Scene("Page", R"({"objects": [)" + objects + "]}");
        world.LoadSceneNow("Page");
    }
    // Input lines as in an input file: "FRAME pointer-down X Y".
    void Input(const std::string& lines) { world.SetInputSource(engine::ScriptedInput::FromText(lines)); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }

    TempAssets assets;
    engine::RecordingServices services;
    engine::World world{Settings()};
    engine::RenderSystem render{world};
    engine::InterfaceSystem ui{world, render};

private:
    engine::WorldSettings Settings() {
        engine::WorldSettings s = assets.Settings();
        s.services = &services;
        return s;
    }
};

}  // namespace testing_support
