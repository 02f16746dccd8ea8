// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

namespace engine {

class ComponentType;

// Fades and locks a whole part of the interface: everything drawn on this object and below
// it is multiplied by alpha (groups inside groups multiply). When interactable is false the
// objects below take no pointer events but still catch the pointer, so nothing beneath them
// reacts either; when blocksPointer is false they are not pointer targets at all and the
// pointer reaches what lies beneath.
class TransparencyGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }
};

}  // namespace engine
