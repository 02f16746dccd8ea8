// SPDX-License-Identifier: GPL-3.0-or-later
// An information page from its content script to the laid-out items: any script builds a
// page within the item limit, of a finite height, with every item at a finite place, on the
// game's own sprites and fonts.
#include <cmath>

#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/scroll_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::CloseFontsAtExit();
    fuzz_support::WriteInput("assets/text/fuzz.txt", data, size);
    static const bool written = [] {
        fuzz_support::WriteText("assets/scenes/fuzz.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Box", "components": [{"type": "InterfaceRect", "sizeOffset": [400, 200]},
            {"type": "ScrollBox", "script": "fuzz", "assetBank": {"assets": [{"sprite": "ship"},
              {"sprite": "background_1"}, {"sprite": "alien_saucer_0"}, {"font": "DejaVu Sans"}]}}]}]}]})");
        return true;
    }();
    (void)written;
    engine::WorldSettings settings;
    settings.assetRoots = {fuzz_support::Scratch() / "assets", STARWRAP_ASSETS};
    engine::World world(std::move(settings));
    engine::RenderSystem render(world);
    engine::InterfaceSystem ui(world, render);
    world.LoadSceneNow("fuzz");
    world.Step(1.0 / 60);
    auto* box = world.FindPath("/Canvas/Box")->Get<ScrollBox>();
    if (!std::isfinite(box->contentHeight)) __builtin_trap();
    if (!box->content) return 0;
    if (box->content->childCount() > ScrollBox::MAX_ITEMS) __builtin_trap();
    for (size_t i = 0; i < box->content->childCount(); ++i) {
        const engine::Vec3 at = box->content->child(i)->relativePosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) __builtin_trap();
    }
    return 0;
}
