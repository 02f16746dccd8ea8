// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_over_share.h"

#include "engine/scene/component_registry.h"

// The class adds no members, so its registration is all there is here.
STARWRAP_COMPONENT(GameOverShare);
