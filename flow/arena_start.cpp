// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/arena_start.h"

#include "effects/faders.h"
#include "engine/scene/component_registry.h"
#include "player/player.h"

// Resets the ship and starts the screen fader on the first frame, each only if the world has one.
STARWRAP_COMPONENT(ArenaStart);

void ArenaStart::OnFirstFrame() {
    if (Player* ship = Player::instance(world())) ship->Reset();
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetGameFader(-2, {0, 0, 0, 1});
}
