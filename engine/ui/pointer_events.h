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
    Event onPointerDown;
    Event onPointerUp;
    Event onPointerEnter;
    Event onPointerExit;
    Event onPointerClick;

    void Visit(Fields& f) override;

    void OnPointerDown(const PointerEvent&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEvent&) override { onPointerUp.Invoke(); }
    void OnPointerEnter(const PointerEvent&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(const PointerEvent&) override { onPointerExit.Invoke(); }
    void OnPointerClick(const PointerEvent&) override { onPointerClick.Invoke(); }
};

}  // namespace engine
