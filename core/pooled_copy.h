// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/advanced_object_pooler.h"
#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"

namespace Kite {

// The next free copy of the pool `id`, as its component T (the copy stays inactive). Null when
// the pool has none to give, or, logged once per template, when its copies lack a T.
template <class T>
T* TakePooledCopy(engine::World& world, const std::string& id, const char* typeName) {
    engine::SceneObject* copy = AdvancedObjectPooler::GetAvailableObject(world, id);
    if (!copy) return nullptr;
    T* component = copy->Get<T>();
    if (!component && ReportOnce::First(world, id + " hands out no " + typeName))
        engine::Log::Warning("the pool \"" + id + "\" hands out " + copy->name() + ", which has no " + typeName +
                             "; nothing is fired from it");
    return component;
}

}  // namespace Kite
