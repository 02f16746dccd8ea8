// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec2.h"

namespace engine {

class SceneObject;

enum class PointerKind { Press, Release, HoverStart, HoverEnd, Click };

// What a pointer handler is told. The object pointers are valid during the call only.
struct PointerEvent {
    PointerKind kind = PointerKind::Press;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the current press began
    // The topmost pointer target under the pointer (null over empty screen).
    SceneObject* target = nullptr;
    // The object that took the current press; null while no press is going on.
    SceneObject* pressed = nullptr;
};

// Implemented by components that react to the pointer on an interface object (a joystick,
// a scroll area, a pause button). A press goes to the nearest handler at or above the
// object under the pointer that takes presses; the release goes to the object that took
// the press; a click follows only when the release lands where the press would have gone.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // The kinds this handler takes; the others pass on to the objects above. Everything by
    // default, which is what a handler that cares about presses usually wants: clicks on a
    // handled object do not leak to its parents.
    virtual bool Handles(PointerKind) const { return true; }

    virtual void OnPress(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    virtual void OnHoverStart(const PointerEvent&) {}
    virtual void OnHoverEnd(const PointerEvent&) {}
    virtual void OnClick(const PointerEvent&) {}
};

}  // namespace engine
