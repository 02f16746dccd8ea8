// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/advanced_object_pooler.h"

#include <algorithm>

#include "core/object_pooler.h"
#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"

namespace Kite {

STARWRAP_COMPONENT(AdvancedObjectPooler);

InstanceList<AdvancedObjectPooler> AdvancedObjectPooler::_objectPooler{"AdvancedObjectPooler._objectPooler",
                                                                       IdsOf<AdvancedObjectPooler>};

void AdvancedObjectPooler::Visit(engine::Fields& f) {
    f("id", id)("pooledObject", pooledObject)("initialize", initialize)("autoGrow", autoGrow);
}

void AdvancedObjectPooler::OnCreate() { _Init(); }

void AdvancedObjectPooler::_Init() {
    if (!pooledObject) return;
    if (id.empty()) id = std::to_string(_objectPooler.size());
    for (int i = 0; i < initialize; ++i) ObjectPooler::_AddCopy(*pooledObject, _pool);
    _objectPooler.Add(this);
}

void AdvancedObjectPooler::OnDestroyed() {
    _objectPooler.Remove(this);
}

int AdvancedObjectPooler::FindIndex(const std::string& id) {
    for (size_t i = 0; i < _objectPooler.size(); ++i)
        if (_objectPooler[i]->id == id) return static_cast<int>(i);
    return -1;
}

AdvancedObjectPooler* AdvancedObjectPooler::Find(const std::string& id) {
    int index = FindIndex(id);
    return index < 0 ? nullptr : _objectPooler[index];
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject(int index) {
    if (index < 0 || index >= static_cast<int>(_objectPooler.size())) return nullptr;
    AdvancedObjectPooler* pool = _objectPooler[index];
    return pool ? pool->GetAvailableObject() : nullptr;
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject(const std::string& id) {
    int index = FindIndex(id);
    if (index < 0) {
        if (ReportOnce::First("pool id " + id))
            engine::Log::Warning("no pool has the id \"" + id + "\"; what asked for a copy goes without");
        return nullptr;
    }
    engine::SceneObject* copy = GetAvailableObject(index);
    if (!copy && ReportOnce::First(_objectPooler[index], "exhausted"))
        engine::Log::Warning(_objectPooler[index]->object().Path() + ": pool \"" + id +
                             "\" is exhausted (no free copy and no autoGrow); shots and messages are dropped");
    return copy;
}

engine::SceneObject* AdvancedObjectPooler::GetAvailableObject() {
    if (!pooledObject) return nullptr;
    if (engine::SceneObject* free = ObjectPooler::_FirstFree(_pool)) return free;
    return autoGrow ? ObjectPooler::_AddCopy(*pooledObject, _pool) : nullptr;
}

}  // namespace Kite
