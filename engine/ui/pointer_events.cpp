// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/pointer_events.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {

// Binds the five pointer events to data by listing them as named fields; the handler methods raise
// these same members.
STARWRAP_COMPONENT(PointerEvents);

void PointerEvents::Visit(Fields& f) {
    f("onPress", onPress)("onRelease", onRelease)("onHoverStart", onHoverStart)(
        "onHoverEnd", onHoverEnd)("onClick", onClick);
}

}  // namespace engine
