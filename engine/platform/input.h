#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/platform/input_event.h"
#include "engine/platform/key.h"

namespace engine {

// The input state of the current frame: keys held and pressed, the primary pointer (first
// touch or left mouse button) and the secondary button. Backends feed it events; those of
// further fingers are passed on in events() only.
class Input {
public:
    bool Held(Key key) const { return held_[Index(key)]; }
    bool Pressed(Key key) const { return pressed_[Index(key)]; }
    bool Released(Key key) const { return released_[Index(key)]; }
    bool AnyKeyPressed() const;
    // The interface used this frame's press of the key: nothing after it sees the press (the
    // Space that pressed a panel's resume fires no nuke in the same frame). The key stays held.
    void Consume(Key key) { pressed_[Index(key)] = false; }

    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerReleased() const { return pointerReleased_; }
    // Screen pixels, origin at the bottom left.
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool secondaryHeld() const { return secondaryHeld_; }
    bool secondaryPressed() const { return secondaryPressed_; }

    // This frame's events in order, for the interface and the recorder.
    const std::vector<InputEvent>& events() const { return events_; }

    void BeginFrame();
    void Apply(const InputEvent& event);

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, pressed_{}, released_{};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    bool secondaryHeld_ = false, secondaryPressed_ = false;
    Vec2 pointerPosition_;
    std::vector<InputEvent> events_;
};

}  // namespace engine
