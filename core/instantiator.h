// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "core/world_record.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace Kite {

// Copies templates when created: some every time, some once per run, those kept across
// scene loads (music players and other run-long objects).
class Instantiator : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> instantiate;
    std::vector<engine::Ref<engine::SceneObject>> instantiateOnce;

    // Every copy any Instantiator of the world made, in order; those of finished scenes read null.
    static std::vector<engine::Ref<engine::SceneObject>>& Instantiated(engine::World& world) {
        return WorldRecord<Copies, "Instantiator.Instantiated">::In(world).copies;
    }

    void Visit(engine::Fields& f) override;
    void OnCreate() override;

    // Forgets which once-only templates were copied, so the next Instantiator copies them again.
    static void Reset(engine::World& world);

private:
    struct Copies {
        std::vector<engine::Ref<engine::SceneObject>> copies;
        nlohmann::json Dump() const { return copies.size(); }
    };
    // Names of the once-only templates already copied: the name decides, not the template.
    static std::vector<std::string>& _instantiated(engine::World& world) {
        return WorldRecord<std::vector<std::string>, "Instantiator._instantiated">::In(world);
    }
};

}  // namespace Kite
