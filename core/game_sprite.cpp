// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/game_sprite.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

namespace {
constexpr float DETECTION_RADIUS = 8;
}

void GameSprite::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f("speed", speed);
}

bool GameSprite::Detectable() const {
    // Without a ship nothing is detectable.
    const GameSprite* detector = ship(world());
    if (!detector) return false;
    // The distance includes z as well as x and y, and an object exactly 8 units away still counts.
    return engine::Vec3::Distance(detector->object().position(), object().position()) <= DETECTION_RADIUS;
}

}  // namespace Kite
