// SPDX-License-Identifier: GPL-3.0-or-later
// The particle emitter's range strings ("3", "1, 5"): any text gives a number (or the
// fallback) without undefined behaviour, and whole-number draws stay whole.
#include <cmath>

#include "effects/emitter_2d.h"
#include "engine/scene/world.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Scratch();
    static engine::World world;
    // Outside the scene, so no hook runs: only the parsing and the draws are under test.
    static engine::SceneObject holder(world, "Emitter");
    static auto& emitter = static_cast<Kite::Emitter2D&>(holder.Add(std::make_unique<Kite::Emitter2D>()));
    std::string text = fuzz_support::Text(data, size);
    emitter._RandomInt(text, 7);
    if (!std::isfinite(emitter._RandomFloat(text, 0.5f))) __builtin_trap();
    engine::Vec2 pair = emitter._Vec2Parse(text);
    if (!std::isfinite(pair.x) || pair.x != pair.y) __builtin_trap();
    return 0;
}
