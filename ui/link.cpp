// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/link.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Opens `link` on a click, after checking how far the pointer moved between press and release.
STARWRAP_COMPONENT(Link);

void Link::Visit(engine::Fields& f) { f("link", link); }

void Link::OnClick(const engine::PointerEvent& event) {
    float travel = (event.position - event.pressPosition).Length();
    // On a screen 1000 high, up to 20 pixels of travel still count.
    if (travel > CLICK_TRAVEL * static_cast<float>(world().screen().height)) return;
    world().services().OpenUrl(link);
}
