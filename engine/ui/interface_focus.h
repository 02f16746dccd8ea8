#pragma once
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/ref.h"
#include "engine/ui/focusable.h"

namespace engine {

class Input;
class InterfaceSystem;
class Painter;
class SceneObject;

// The keyboard's and a controller's way through the menus. The focus rests on one of the
// Focusable controls that a pointer could reach now (shown, not locked, not covered by a
// panel); the arrows move it to the nearest control that way, Tab to the next one in the
// file's order, and Enter or Space press it as a tap at its centre would. A control may use
// an arrow itself first (a page scrolls: FocusHandler). It shows as a
// ring once a navigation key is used and hides again at the next pointer press, so the
// mouse and touch flows look as they did. Screens without a focusable control (a level in
// play) leave every key to the game.
class InterfaceFocus {
public:
    explicit InterfaceFocus(InterfaceSystem& system) : system_(system) {}

    // After the frame's pointer events: the navigation keys pressed in it.
    void Take(Input& input, bool pointerPressed);
    void Draw(Painter& painter, double seconds);

    // The focused control while the ring shows; null otherwise.
    SceneObject* focused() const;

private:
    enum class Move { Left, Right, Up, Down };
    // The focus on a control that can be reached, or on none when there is none.
    Focusable* Settle();
    void Step(Move move);
    void Next();
    void Press(Focusable& control);
    Focusable* Nearest(Focusable& from, Vec2 direction);
    // The screen's control that binds the arrow's event (the carousel), reachable now.
    Focusable* Turner(bool right);

    InterfaceSystem& system_;
    Ref<Focusable> focus_;
    bool shown_ = false;
};

}  // namespace engine
