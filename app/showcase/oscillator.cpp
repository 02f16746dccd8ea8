// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/showcase/oscillator.h"

#include <cmath>
#include <numbers>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace app {

// Sets the object each frame on a sine of the elapsed time, around the relative position recorded
// at creation, while spin adds to the rotation it already has.
STARWRAP_COMPONENT(Oscillator);

void Oscillator::Visit(engine::Fields& f) { f("amplitude", amplitude)("period", period)("spin", spin); }

void Oscillator::OnCreate() { _origin = object().relativePosition(); }

void Oscillator::OnFrame() {
    float dt = world().clock().frameSeconds;
    _elapsed += dt;
    // With period 2, 0.5 s gives the full amplitude and 1.5 s its opposite; a period of zero or
    // less leaves the object at its origin.
    float phase = period > 0 ? static_cast<float>(std::sin(2 * std::numbers::pi * _elapsed / period)) : 0;
    object().SetRelativePosition(_origin + amplitude * phase);
    if (spin != 0)
        object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(spin * dt));
}

}  // namespace app
