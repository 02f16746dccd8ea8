#include "engine/ui/pointer_events.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {

STARWRAP_COMPONENT(PointerEvents);

void PointerEvents::Visit(Fields& f) {
    f("onPointerDown", onPointerDown)("onPointerUp", onPointerUp)("onPointerEnter", onPointerEnter)(
        "onPointerExit", onPointerExit)("onPointerClick", onPointerClick);
}

}  // namespace engine
