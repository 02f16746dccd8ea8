// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

// Pointer events of an interface object bound to calls in data: press and release for
// held on-screen controls, enter and exit for hover looks, click for anything tappable.
// It takes every pointer event of its object, bound or not.
class PointerEvents final : public Component, public PointerHandler {
public:
    Event onPress;
    Event onRelease;
    Event onHoverStart;
    Event onHoverEnd;
    Event onClick;

    void Visit(Fields& f) override;

    void OnPress(const PointerEvent&) override { onPress.Raise(); }
    void OnRelease(const PointerEvent&) override { onRelease.Raise(); }
    void OnHoverStart(const PointerEvent&) override { onHoverStart.Raise(); }
    void OnHoverEnd(const PointerEvent&) override { onHoverEnd.Raise(); }
    void OnClick(const PointerEvent&) override { onClick.Raise(); }
};

}  // namespace engine
