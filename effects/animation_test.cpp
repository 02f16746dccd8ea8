// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/animation_test.h"

#include <string>

#include "core/sprite_set.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace Kite {

// Shows the sprites of one set in turn, a step each frame, relying on the set's wrapping to start
// over after the last.
STARWRAP_COMPONENT(_AnimationTest);

void _AnimationTest::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f.Runtime("frame", frame);
}

void _AnimationTest::OnFirstFrame() { engine::Log::Info(std::to_string(SpriteSet::Count(world(), 0))); }

void _AnimationTest::OnFrame() {
    engine::SpriteRenderer* renderer = GetSpriteRenderer();
    const engine::Sprite* shown = SpriteSet::GetSprite(world(), "player", static_cast<int>(frame));
    // Without a set of that id, or with an empty one, the renderer keeps its sprite while the
    // counter still moves on.
    if (renderer && shown) renderer->sprite = shown;
    frame += 1;
}

}  // namespace Kite
