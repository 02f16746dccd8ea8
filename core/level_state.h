// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"

namespace Kite {

// The level as the objects playing in it see it. The level's state controller implements
// it and publishes itself in `current`; the ship and the enemies reach the level through it,
// so they never depend on the controller, which depends on them. Without a controller (the
// arena, a test) the level never finishes and a lost ship is nobody's business.
class LevelState {
public:
    static constexpr Kite::SingleInstance<LevelState, "LevelState.current"> current{};
    // Whether the ship's reset shows the on-screen controls; true for the whole run.
    static bool& allowOnScreenControls(engine::World& world) {
        return WorldRecord<bool, "LevelState.allowOnScreenControls", true>::In(world);
    }

    virtual ~LevelState() = default;
    // Nothing is left to fight: no spawner, enemy, stranded pilot or boss.
    virtual bool LevelFinished() const = 0;
    // The ship has been killed.
    virtual void ShipLost() = 0;
    // The level's scripted ending has begun: the ship holds its fire.
    virtual bool EndingRunning() const { return false; }

    static bool IsLevelFinished(const engine::World& world) {
        const LevelState* level = current(world);
        return level && level->LevelFinished();
    }
    static bool IsEndingRunning(const engine::World& world) {
        const LevelState* level = current(world);
        return level && level->EndingRunning();
    }
    // The fight is over: the level is finished or its ending has begun.
    static bool IsLevelWon(const engine::World& world) { return IsLevelFinished(world) || IsEndingRunning(world); }
};

}  // namespace Kite
