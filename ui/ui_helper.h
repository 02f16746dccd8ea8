// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class ComponentType;
}

// Switches between panels: hides one list of objects, then shows another.
class UIHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> hide;
    std::vector<engine::Ref<engine::SceneObject>> show;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void _Run();
};
