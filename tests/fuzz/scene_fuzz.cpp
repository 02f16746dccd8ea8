// SPDX-License-Identifier: GPL-3.0-or-later
// Scene and template loading from JSON text: any text either loads or fails with a LoadError,
// never another exception, a crash or a sanitizer report.
#include "engine/assets/load_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::WriteInput("assets/scenes/fuzz.json", data, size);
    fuzz_support::WriteInput("assets/templates/fuzz.json", data, size);
    engine::WorldSettings settings;
    settings.assetRoots = {fuzz_support::Scratch() / "assets"};
    engine::World world(std::move(settings));
    try {
        world.LoadTemplate("fuzz");
    } catch (const engine::LoadError&) {
    }
    try {
        world.LoadSceneNow("fuzz");
        world.Step(1.0 / 60);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
