// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/rotator.h"

#include "engine/math/quat.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// Adds a small turn to the object's relative rotation each frame, scaled by the frame time so the
// rate holds at any frame rate; 90 makes a quarter turn per second.
STARWRAP_COMPONENT(Rotator);

void Rotator::Visit(engine::Fields& f) { f("speed", speed); }

void Rotator::OnFrame() {
    engine::SceneObject& turned = object();
    float dt = world().clock().frameSeconds;
    turned.SetRelativeRotation(turned.relativeRotation() * engine::Quat::FromAngles(speed * dt));
}

}  // namespace Kite
