// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// The component of type T on the first active object of that name in the running world, or
// null: how gameplay finds the interface objects it writes to.
template <class T>
T* FindActive(std::string_view name) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world ? world->FindActive(name) : nullptr;
    return object ? object->Get<T>() : nullptr;
}

}  // namespace Kite
