// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "ui/level_selector.h"

namespace engine {
class ComponentType;
}

// One level's button on the carousel, named with its level number: chooses that level when
// clicked, and shows its number large, without its plate, while it is the chosen level and
// the strip has nearly stopped.
class LevelSelectorButton : public engine::Component {
public:
    int fontSize = 72;
    engine::Color color{1, 1, 1, 1};

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFrame() override;
    void SetLevel();

private:
    bool _FindSelector();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::InterfaceText> _text;
    engine::Color _textColor;
    int _fontSize = 0;
    engine::Ref<LevelSelector> _levelSelector;
    // The level of the button's name; 0 when the name is no number.
    int _number = 0;
};
