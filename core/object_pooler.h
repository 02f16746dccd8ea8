// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/scene/count.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Fields;
}

namespace Kite {

// The most copies one pool holds, filled at load or grown: far above any level's need, far
// below what exhausts memory.
inline constexpr int kMostPooled = 4096;
using PoolSize = engine::Count<kMostPooled>;

// A pool of inactive copies of one template, kept as a field of the component that owns it.
// A copy is handed out inactive; it goes back by deactivating itself.
class ObjectPooler {
public:
    engine::Ref<engine::SceneObject> pooledObject;
    PoolSize initialize = 0;
    bool autoGrow = false;

    void Visit(engine::Fields& f);

    // A free copy (existing and not active in the scene), or null.
    engine::SceneObject* GetAvailableObject();
    // Destroys the copies; only autoGrow can supply new ones afterwards.
    void Clear();
    // Room for twice the copies it starts with, taken now: a pool filled or grown in play
    // takes no memory for its list.
    void ReserveRoom();

private:
    friend class AdvancedObjectPooler;

    void _Init();

    // The one way every pool makes a copy: no parent, the template's own placement,
    // deactivated at once. Null once the pool holds kMostPooled.
    static engine::SceneObject* _AddCopy(const engine::SceneObject& templ,
                                         std::vector<engine::Ref<engine::SceneObject>>& pool);
    // Earliest-made copy that still exists and is not active in the scene.
    static engine::SceneObject* _FirstFree(const std::vector<engine::Ref<engine::SceneObject>>& pool);

    std::vector<engine::Ref<engine::SceneObject>> _pool;
};

}  // namespace Kite
