// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/autopilot.h"
#include "player/player.h"
#include "tests/support/level_run.h"

namespace testing_support {

// A shipped level flown by the game's own autopilot with the ship invincible, as
// `--autopilot --invincible` flies it: the run meets every wave, with its kills, explosions,
// debris, pickups and score texts, and lasts as long as the level.
class FlownLevel {
public:
    // The nuke stock is stored as a game past its first launch has it, so that a nuke collected
    // updates the entry instead of making it.
    explicit FlownLevel(int level) : run_(level, 3, "") {
        engine::Preferences& preferences = run_.world().preferences();
        preferences.SetInteger("nukes5", preferences.Integer("nukes5", 0));
    }

    void Step() {
        Steer();
        Advance();
    }
    // The two halves of a step: the autopilot's controls, then the game's frame.
    void Steer() { pilot_.Steer(run_.world()); }
    void Advance() {
        run_.Step();
        if (Player* ship = Player::instance(run_.world())) ship->collisionData.invincible = true;
    }
    LevelRun& run() { return run_; }

private:
    LevelRun run_;
    app::Autopilot pilot_;
};

}  // namespace testing_support
