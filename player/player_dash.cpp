// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_dash.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/statics.h"

// Publishes the component as PlayerDash::instance from its creation until its destruction, so
// other code can reach it without searching.
STARWRAP_COMPONENT(PlayerDash);

Kite::SingleInstance<PlayerDash> PlayerDash::instance{"PlayerDash.instance"};

void PlayerDash::OnCreate() { instance.Publish(this); }

void PlayerDash::OnDestroyed() {
    instance.Withdraw(this);
}
