// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"
#include "core/single_instance.h"
#include "engine/math/vec3.h"

namespace Kite {

// A gameplay object that moves itself by its velocity, selectable only near the ship.
class GameSprite : public GameBehaviour {
public:
    // The player's ship, which detection measures from. The ship publishes itself here as
    // well as in its own `instance`: the framework does not know the ship's class.
    static constexpr Kite::SingleInstance<GameSprite, "GameSprite.ship"> ship{};

    // World units per second; each subclass moves itself by it.
    engine::Vec3 speed;

    void Visit(engine::Fields& f) override;
    bool Detectable() const override;
};

}  // namespace Kite
