// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/level_selector_button.h"

#include <charconv>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

STARWRAP_COMPONENT(LevelSelectorButton);

namespace {
// The strip counts as settled below this move per frame, in interface pixels.
constexpr float kSettled = 5;
}  // namespace

void LevelSelectorButton::Describe(engine::ComponentType& type) { type.Bind("SetLevel", &LevelSelectorButton::SetLevel); }

void LevelSelectorButton::Visit(engine::Fields& f) { f("fontSize", fontSize)("color", color); }

void LevelSelectorButton::SetLevel() {
    if (_levelSelector) _levelSelector->SetLevel(_number, true);
}

bool LevelSelectorButton::_FindSelector() {
    engine::SceneObject* strip = object().parent();
    LevelSelector* selector = strip && strip->parent() ? strip->parent()->Get<LevelSelector>() : nullptr;
    if (!selector) return false;
    _levelSelector = selector;
    _image = object().Get<engine::Image>();
    _text = object().FindInTree<engine::InterfaceText>(true);
    if (_text) {
        _textColor = _text->color;
        _fontSize = _text->fontSize;
    }
    const std::string& name = object().name();
    std::from_chars(name.data(), name.data() + name.size(), _number);
    return true;
}

void LevelSelectorButton::OnFrame() {
    if (!_levelSelector && !_FindSelector()) return;
    if (!_image || !_text) return;
    bool highlighted = _number == _levelSelector->GetLevel() && std::abs(_levelSelector->currentSpeed) < kSettled;
    _image->SetEnabled(!highlighted);
    _text->fontSize = highlighted ? fontSize : _fontSize;
    _text->color = highlighted ? color : _textColor;
}
