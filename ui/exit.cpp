// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exit.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(Exit);

void Exit::OnAfterFrame() {
    // The back key arrives as Escape, and quitting is asked of the world's services.
    if (world().input().Pressed(engine::Key::Escape)) world().services().Quit();
}
