// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/screen_button.h"

#include "engine/scene/component_type.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Tracks whether an on-screen button is held and tests the pointer against its rectangle. OnCreate
// falls back to the object's own rectangle when none is set; Over reports false without one.
STARWRAP_COMPONENT(Nuke);
STARWRAP_COMPONENT(Pause);

void ScreenButton::Visit(engine::Fields& f) { f("rectTransform", rectTransform).Runtime("down", down); }

void ScreenButton::OnCreate() {
    if (!rectTransform) rectTransform = &engine::InterfaceRect::Of(object());
}

bool ScreenButton::Over() {
    return rectTransform && rectTransform->ContainsScreenPoint(world().input().pointerPosition());
}

