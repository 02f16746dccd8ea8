// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/nuke_count_refresher.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "player/player_controls.h"

// Rereads the stored stock, 0 if none is stored, and passes it to the controls for display only;
// without controls or their counter it does nothing.
STARWRAP_COMPONENT(NukeCountRefresher);

void NukeCountRefresher::Describe(engine::ComponentType& type) {
    type.Bind("RefreshNukeCount", &NukeCountRefresher::RefreshNukeCount);
}

void NukeCountRefresher::RefreshNukeCount() {
    PlayerControls* controls = PlayerControls::instance(world());
    if (controls && controls->nukes) controls->ShowNukeStock(world().preferences().Integer("nukes5", 0));
}
