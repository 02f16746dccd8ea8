// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/advanced_object_pooler.h"

#include <algorithm>

#include "core/object_pooler.h"
#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace Kite {

// Keeps a list of pools per world and hands out free copies of a pool's template. On creation a
// pool takes an id if it has none and fills itself with its first copies; after that callers reach
// it by id or by list index. Both static lookups end in the member GetAvailableObject, which
// reuses a free copy before it considers making one. A null result is a normal outcome that
// callers must handle.
STARWRAP_COMPONENT(AdvancedObjectPooler);

void AdvancedObjectPooler::Visit(engine::Fields& f) {
    f("id", id)("pooledObject", pooledObject)("initialize", initialize)("autoGrow", autoGrow);
}

void AdvancedObjectPooler::OnCreate() { _Init(); }

void AdvancedObjectPooler::_Init() {
    // Without a template the pool is not listed either, so the size() - 1 below would name some
    // other pool's place.
    if (!pooledObject) return;
    // Unnamed, a pool goes by its place in the list, which it joined last.
    if (id.empty()) id = std::to_string(_objectPooler(world()).size() - 1);
    for (int i = 0; i < initialize; ++i) ObjectPooler::_AddCopy(*pooledObject, _pool);
}

// Takes the first match when ids repeat; a negative result means none.
int AdvancedObjectPooler::FindIndex(engine::World& world, const std::string& id) {
    return _objectPooler(world).IndexWhere([&id](const AdvancedObjectPooler& pool) { return pool.id == id; });
}

AdvancedObjectPooler* AdvancedObjectPooler::Find(engine::World& world, const std::string& id) {
    int index = FindIndex(world, id);
    return index < 0 ? nullptr : _objectPooler(world)[index];
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject(engine::World& world, int index) {
    const Members<AdvancedObjectPooler>& pools = _objectPooler(world);
    if (index < 0 || index >= static_cast<int>(pools.size())) return nullptr;
    AdvancedObjectPooler* pool = pools[index];
    return pool ? pool->GetAvailableObject() : nullptr;
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject(engine::World& world, const std::string& id) {
    int index = FindIndex(world, id);
    // Both failures, an unknown id here and an exhausted pool below, pass through ReportOnce
    // because a firing gun may ask again every frame.
    if (index < 0) {
        if (ReportOnce::First(world, "pool id " + id))
            engine::Log::Warning("no pool has the id \"" + id + "\"; what asked for a copy goes without");
        return nullptr;
    }
    engine::SceneObject* copy = GetAvailableObject(world, index);
    AdvancedObjectPooler* pool = _objectPooler(world)[index];
    if (!copy && ReportOnce::First(world, pool, "exhausted"))
        engine::Log::Warning(pool->object().Path() + ": pool \"" + id +
                             "\" is exhausted (no free copy and no autoGrow); shots and messages are dropped");
    return copy;
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject() {
    if (!pooledObject) return nullptr;
    if (engine::SceneObject* free = ObjectPooler::_FirstFree(_pool)) return free;
    // Growth passes the new copy through _pool as well, so it can be found and reused later.
    return autoGrow ? ObjectPooler::_AddCopy(*pooledObject, _pool) : nullptr;
}

}  // namespace Kite
