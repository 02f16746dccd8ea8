// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "core/single_instance.h"

// The heads-up display's root (score, health and weapon bars).
class PlayerDash : public engine::Component {
public:
    static constexpr Kite::SingleInstance<PlayerDash, "PlayerDash.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<PlayerDash, instance>(type); }

    // The screen rectangle its displays cover, so labels flying in the arena can keep clear
    // of it; `low` above `high` when it shows nothing.
    struct Area {
        engine::Vec2 low{1, 1}, high{0, 0};
        bool Overlaps(engine::Vec2 otherLow, engine::Vec2 otherHigh) const {
            return low.x <= otherHigh.x && otherLow.x <= high.x && low.y <= otherHigh.y && otherLow.y <= high.y;
        }
    };
    Area ScreenArea();
};
