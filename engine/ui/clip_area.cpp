// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/clip_area.h"

#include "engine/scene/component_registry.h"

namespace engine {

STARWRAP_COMPONENT(ClipArea);

}  // namespace engine
