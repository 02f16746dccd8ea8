// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/object_pooler.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

void ObjectPooler::Visit(engine::Fields& f) {
    f("pooledObject", pooledObject)("initialize", initialize)("autoGrow", autoGrow);
}

engine::SceneObject* ObjectPooler::_AddCopy(const engine::SceneObject& templ,
                                            std::vector<engine::Ref<engine::SceneObject>>& pool) {
    if (pool.size() >= static_cast<size_t>(kMostPooled)) return nullptr;
    engine::SceneObject* copy = templ.world().Copy(templ);
    if (!copy) return nullptr;
    copy->SetActivated(false);
    pool.emplace_back(copy);
    return copy;
}

engine::SceneObject* ObjectPooler::_FirstFree(const std::vector<engine::Ref<engine::SceneObject>>& pool) {
    for (const auto& entry : pool)
        if (engine::SceneObject* copy = entry.get(); copy && !copy->activeInScene()) return copy;
    return nullptr;
}

void ObjectPooler::ReserveRoom() { _pool.reserve(2 * static_cast<size_t>(initialize)); }

void ObjectPooler::_Init() {
    ReserveRoom();
    for (int i = 0; i < initialize; ++i) _AddCopy(*pooledObject, _pool);
}

engine::SceneObject* ObjectPooler::GetAvailableObject() {
    if (!pooledObject) return nullptr;
    if (initialize >= 1 && _pool.empty()) _Init();
    if (engine::SceneObject* free = _FirstFree(_pool)) return free;
    return autoGrow ? _AddCopy(*pooledObject, _pool) : nullptr;
}

void ObjectPooler::Clear() {
    for (auto& entry : _pool) {
        if (engine::SceneObject* copy = entry.get()) copy->world().Destroy(copy);
        // Destruction lands at the end of the frame; forgetting the copy now keeps a request
        // later in this frame from handing out one that is about to vanish. The entry stays,
        // so the pool is not filled afresh.
        entry = nullptr;
    }
}

}  // namespace Kite
