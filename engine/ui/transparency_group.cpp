// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/transparency_group.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {

// Makes the group's two setters callable by name and its three fields visitable; the setters only
// store a value, so a change shows once that value is next read.
STARWRAP_COMPONENT(TransparencyGroup);

void TransparencyGroup::Describe(ComponentType& type) {
    type.Bind("SetAlpha", &TransparencyGroup::SetAlpha).Bind("SetInteractable", &TransparencyGroup::SetInteractable);
}

void TransparencyGroup::Visit(Fields& f) {
    f("alpha", alpha)("interactable", interactable)("blocksPointer", blocksPointer);
}

}  // namespace engine
