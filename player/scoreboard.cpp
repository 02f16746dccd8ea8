// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/scoreboard.h"

#include "core/find_active.h"

// Searches the world on each call; Player::UpdateDisplays keeps the result for reuse.
engine::InterfaceText* Scoreboard::Find(engine::World& world, const std::string& name) {
    return Kite::FindActive<engine::InterfaceText>(world, name);
}
