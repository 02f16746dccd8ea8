// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes built from the game's real templates (ships, enemies, pools, spawners, the level
// kit): any scene text either loads or fails with a LoadError, and a loaded one plays a
// quarter second without a crash or a sanitizer report.
#include "engine/assets/load_error.h"
#include "engine/scene/world.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::CloseFontsAtExit();
    fuzz_support::WriteInput("assets/scenes/fuzz.json", data, size);
    engine::WorldSettings settings;
    settings.assetRoots = {fuzz_support::Scratch() / "assets", STARWRAP_ASSETS};
    settings.seed = 1;
    engine::World world(std::move(settings));
    try {
        world.LoadSceneNow("fuzz");
    } catch (const engine::LoadError&) {
        return 0;
    }
    for (int frame = 0; frame < 15; ++frame) world.Step(1.0 / 60);
    return 0;
}
