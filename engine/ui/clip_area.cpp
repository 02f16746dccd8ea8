/*
 * Registers a component that only marks its object; InterfaceSystem does the cutting.
 */
#include "engine/ui/clip_area.h"

#include "engine/scene/component_registry.h"

namespace engine {

STARWRAP_COMPONENT(ClipArea);

}  // namespace engine
