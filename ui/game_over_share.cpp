/*
 * Registers a component that adds no data or behaviour of its own.
 */
#include "ui/game_over_share.h"

#include "engine/scene/component_registry.h"

STARWRAP_COMPONENT(GameOverShare);
