// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// The component of type T on the first active object of that name in the world, or null:
// how gameplay finds the interface objects it writes to.
template <class T>
T* FindActive(const engine::World& world, std::string_view name) {
    engine::SceneObject* object = world.FindActive(name);
    return object ? object->Get<T>() : nullptr;
}

}  // namespace Kite
