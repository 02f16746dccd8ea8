// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite data beside the pictures: the same text as the sprite list (sprites/sprites.json)
// and as an animation, then an animated sprite of the game's own pictures played for half a
// second. Either loads or fails with a LoadError naming its file.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/assets/load_error.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::CloseFontsAtExit();
    fuzz_support::WriteInput("assets/sprites/sprites.json", data, size);
    fuzz_support::WriteInput("assets/animations/fuzz.json", data, size);
    static const bool written = [] {
        fuzz_support::WriteText("assets/scenes/fuzz.json", R"({"objects": [{"name": "a", "components": [
            {"type": "SpriteRenderer", "sprite": "beacon_0"}, {"type": "Animator", "controller": "fuzz"}]}]})");
        return true;
    }();
    (void)written;
    engine::WorldSettings settings;
    settings.assetRoots = {fuzz_support::Scratch() / "assets", STARWRAP_ASSETS};
    engine::World world(std::move(settings));
    try {
        world.LoadSceneNow("fuzz");
    } catch (const engine::LoadError&) {
        return 0;
    }
    auto* animator = world.FindPath("/a")->Get<engine::Animator>();
    for (int frame = 0; frame < 30; ++frame) world.Step(1.0 / 60);
    if (const engine::Sprite* sprite = animator->currentSprite())
        if (!(sprite->unitPixels() > 0) || !std::isfinite(sprite->worldSize().x) || !std::isfinite(sprite->worldSize().y))
            __builtin_trap();
    if (const auto* controller = animator->controller())
        for (const auto& clip : controller->clips())
            if (clip.frames.empty() || !(clip.frameRate > 0) || !std::isfinite(clip.duration())) __builtin_trap();
    return 0;
}
