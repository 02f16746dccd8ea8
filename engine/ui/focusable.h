#pragma once
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace engine {

// Marks an interface control that the keyboard and a controller can reach: the interface
// focus (InterfaceFocus) moves between the focusable controls a pointer could reach, rings
// the one it is on, and presses it as a tap at its centre would. A control that turns
// through choices of its own (a carousel) binds the left and right arrows; one whose press
// is not a tap at its centre binds onPress.
class Focusable final : public Component {
public:
    // Taken when the focus has nowhere else to be: the screen's main control.
    bool first = false;
    // The ring's corner radius in reference pixels; below 0, half the control's smaller side
    // (round and pill-shaped controls).
    float corner = -1;
    // The ring's size in reference pixels about the control's centre; zero: round its
    // rectangle (a carousel rings its middle place, not its whole strip).
    Vec2 ringSize;
    // Raised by the left and right arrows (and a controller's shoulders) in place of moving
    // the focus, when bound; the shoulders raise them on the screen's control that binds them
    // wherever the focus is.
    Event onLeft;
    Event onRight;
    // Raised by Enter, Space or a controller's A in place of the tap, when bound.
    Event onPress;

    void Visit(Fields& f) override;
};

}  // namespace engine
