// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/showcase/blinker.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace app {

// Adds each frame's time to a running clock and shows the flash material or the remembered one,
// depending on how far the clock is into its period.
STARWRAP_COMPONENT(Blinker);

void Blinker::Visit(engine::Fields& f) { f("flash", flash)("period", period)("flashLength", flashLength); }

void Blinker::OnFrame() {
    auto* renderer = object().Get<engine::SpriteRenderer>();
    if (!renderer || period <= 0) return;
    // Taken once, before the first swap; a later read could return the flash material itself.
    if (!_remembered) {
        _normal = renderer->material;
        _remembered = true;
    }
    _elapsed += world().clock().frameSeconds;
    // With period 1 and flashLength 0.1, 2.05 s leaves 0.05 and is lit; 2.5 s leaves 0.5 and is
    // not.
    bool lit = std::fmod(_elapsed, static_cast<double>(period)) < flashLength;
    renderer->material = lit ? flash : _normal;
}

}  // namespace app
