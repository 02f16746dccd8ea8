// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/joystick.h"

#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "player/screen_button.h"

// Turns a held pointer into a drag vector, measured from the point of the press to the pointer
// now. Each unpaused frame either engages the stick and moves ring and knob, or zeroes the
// direction and hides both.
STARWRAP_COMPONENT(Joystick);

void Joystick::Visit(engine::Fields& f) {
    f("range", range)("image", image)("baseRing", baseRing).Runtime("direction", direction);
}

void Joystick::OnCreate() {
    if (!image) image = object().Get<engine::Image>();
    _Show(false);
}

void Joystick::_Show(bool shown) {
    if (image) image->SetEnabled(shown);
    if (baseRing) baseRing->SetEnabled(shown);
}

void Joystick::OnFrame() {
    if (Kite::GameBehaviour::paused(world())) return;
    const engine::Input& input = world().input();
    engine::Vec2 pointer = input.pointerPosition();
    Nuke* nukeButton = Nuke::instance(world());
    Pause* pauseButton = Pause::instance(world());
    // Both buttons must exist and be clear of the pointer; with either missing the stick stays
    // off. The null checks here also cover the uses of both pointers below.
    bool clear = nukeButton && !nukeButton->Over() && pauseButton && !pauseButton->Over();
    if (clear && input.pointerPressed()) pointA = pointer;
    bool engaged = clear && !nukeButton->down && !pauseButton->down && input.pointerHeld();
    if (engaged) {
        touchStart = true;
        pointB = pointer;
        _Show(true);
        if (baseRing) baseRing->object().SetPosition(engine::Vec3(pointA));
        direction = pointB - pointA;
        float length = direction.Length();
        // Shortens the drag but keeps its angle: with range 32, a drag of (60, 80) is 100 long and
        // becomes (19.2, 25.6).
        if (length > range && length > 0) direction = direction * (range / length);
        object().SetPosition(engine::Vec3(pointA + direction));
    } else {
        touchStart = false;
        direction = {};
        _Show(false);
    }
}
