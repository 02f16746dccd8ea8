// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "core/single_instance.h"
#include "core/sound.h"

namespace Kite {

// The player's ship as the enemies and pickups see it. The ship implements it and publishes
// itself in `current`, so what it fights never depends on the ship's class, which walks their
// lists. Its position is `GameSprite::ship`.
class ShipState {
public:
    static constexpr Kite::SingleInstance<ShipState, "ShipState.current"> current{};

    virtual ~ShipState() = default;
    // Seconds left of the timed weapon in force; 0 when none runs.
    virtual float WeaponTimeLeft() const = 0;
    // The sound the ship plays once when the weapon it just gained runs out.
    virtual void SetDeactivateSound(const Sound& sound) = 0;
    // Names what just hurt the ship without touching it (a beam), for the cause of a loss.
    virtual void NoteHarm(std::string_view kind) = 0;
};

}  // namespace Kite
