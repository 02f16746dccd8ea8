// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "core/instance_list.h"
#include "core/object_pooler.h"

namespace Kite {

// A scene's pool of inactive copies of one template, found by id from anywhere: bullets,
// phaser bolts and score messages all come from these.
class AdvancedObjectPooler : public engine::Component {
public:
    std::string id;
    engine::Ref<engine::SceneObject> pooledObject;
    PoolSize initialize = 0;
    bool autoGrow = false;

    static void Describe(engine::ComponentType& type) {
        ListWhileAliveIf<AdvancedObjectPooler, &AdvancedObjectPooler::_HasTemplate, _objectPooler>(type);
    }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;

    // A free, inactive copy from the first pool registered under the id, or null. The caller
    // sets it up, places and activates it; it returns by deactivating itself.
    static engine::SceneObject* GetAvailableObject(engine::World& world, const std::string& id);
    static engine::SceneObject* GetAvailableObject(engine::World& world, int index);
    engine::SceneObject* GetAvailableObject();

    static AdvancedObjectPooler* Find(engine::World& world, const std::string& id);
    static int FindIndex(engine::World& world, const std::string& id);

private:
    // Only a pool with something to copy is listed.
    bool _HasTemplate() const { return static_cast<bool>(pooledObject); }
    void _Init();

    std::vector<engine::Ref<engine::SceneObject>> _pool;
    // In order of creation.
    static constexpr InstanceList<AdvancedObjectPooler, "AdvancedObjectPooler._objectPooler", IdsOf<AdvancedObjectPooler>>
        _objectPooler{};
};

}  // namespace Kite
