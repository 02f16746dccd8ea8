// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/input.h"


namespace engine {


// Clears what lasts a single frame; held keys, held buttons and the pointer position carry over.
// It must run before the frame's first Apply, or the presses just taken in would be lost.
void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    pointerPressed_ = pointerReleased_ = false;
    events_.clear();
}

void Input::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    // Stored before the filter below, so events() also has those of further fingers.
    events_.push_back(event);
    // Further fingers reach only the interface: the pointer state is the primary one's.
    if (event.pointer != 0) return;
    switch (event.type) {
        case Type::KeyDown:
            // A repeated KeyDown for a key already held is no new press. A tap within one frame
            // leaves pressed and released both true and held false.
            if (!held_[Index(event.key)]) pressed_[Index(event.key)] = true;
            held_[Index(event.key)] = true;
            break;
        case Type::KeyUp:
            if (held_[Index(event.key)]) released_[Index(event.key)] = true;
            held_[Index(event.key)] = false;
            break;
        case Type::PointerDown:
            pointerPosition_ = event.position;
            if (!pointerHeld_) pointerPressed_ = true;
            pointerHeld_ = true;
            break;
        case Type::PointerMove: pointerPosition_ = event.position; break;
        case Type::PointerUp:
            pointerPosition_ = event.position;
            if (pointerHeld_) pointerReleased_ = true;
            pointerHeld_ = false;
            break;
        case Type::SecondaryDown:
            secondaryHeld_ = true;
            break;
        case Type::SecondaryUp: secondaryHeld_ = false; break;
        case Type::FocusLost:
            // Keys let go while the window was away would otherwise stay held.
            held_.fill(false);
            // No release is flagged here, and a KeyUp arriving later finds the key not held and
            // flags none either.
            pointerHeld_ = secondaryHeld_ = false;
            break;
        default: break;
    }
}

}  // namespace engine
