// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/button_sounds.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

// Plays one configured sound on a button click: Describe binds the handler by name, and Visit
// exposes the sound's fields under "clickSound".
STARWRAP_COMPONENT(ButtonSounds);

void ButtonSounds::Describe(engine::ComponentType& type) { type.Bind("ButtonClick", &ButtonSounds::ButtonClick); }

void ButtonSounds::Visit(engine::Fields& f) {
    clickSound.Visit(f, "clickSound");
}

void ButtonSounds::ButtonClick() { clickSound.Play(world()); }
