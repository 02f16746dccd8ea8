// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/interface_text.h"

namespace engine {
class ComponentType;
}

// Colours a group of texts, the one that reads `name` in the selected colour.
class Info : public engine::Component {
public:
    std::vector<engine::Ref<engine::InterfaceText>> group;
    engine::Color color;
    engine::Color selectedColor;
    std::string start;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void SetColor(const std::string& name);
};
