/*
 * Registers Focusable as a component and names its focus settings and events to a Fields visitor.
 */
#include "engine/ui/focusable.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {

STARWRAP_COMPONENT(Focusable);

void Focusable::Visit(Fields& f) {
    f("first", first)("corner", corner)("ringSize", ringSize)("onLeft", onLeft)("onRight", onRight)("onPress", onPress);
}

}  // namespace engine
