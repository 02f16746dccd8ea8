// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/emitter_2d_test.h"

#include "effects/emitter_2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Plays test bursts at the `position` field, checking both buttons separately each frame, so a
// primary press while the secondary is held gives two bursts.
STARWRAP_COMPONENT(Emitter2DTest);

void Emitter2DTest::Visit(engine::Fields& f) { f("id", id)("position", position)("size", size); }

void Emitter2DTest::OnFrame() {
    const engine::Input& input = world().input();
    if (input.pointerPressed()) Emitter2D::Play(world(), id, position, size, 0);
    if (input.secondaryHeld()) Emitter2D::Play(world(), id, position, size, 0);
}

}  // namespace Kite
