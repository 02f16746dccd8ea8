// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/level_selector_button.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

// Gives a carousel button its behaviour. On its first successful OnFrame it finds the selector
// above it, keeps the look of its text and reads its level from its name; until then clicks do
// nothing. SetLevel passes that number to the selector, while OnClick answers only taps on a
// locked level, starting a shake that OnFrame plays out.
STARWRAP_COMPONENT(LevelSelectorButton);

namespace {
// The strip counts as settled below this move per frame, in interface pixels.
constexpr float kSettled = 5;
}  // namespace

void LevelSelectorButton::Describe(engine::ComponentType& type) { type.Bind("SetLevel", &LevelSelectorButton::SetLevel); }

void LevelSelectorButton::Visit(engine::Fields& f) {
    f("fontSize", fontSize)("color", color);
    lockedSound.Visit(f, "lockedSound");
    f.Runtime("_shake", _shake).Runtime("_lockX", _lockX);
}

void LevelSelectorButton::SetLevel() {
    if (_levelSelector) _levelSelector->SetLevel(_number, true);
}

void LevelSelectorButton::OnClick(const engine::PointerEvent&) {
    // A drag that ends over a locked level is no tap on it.
    if (!_levelSelector || _levelSelector->dragging() || !_levelSelector->Locked(_number)) return;
    lockedSound.Play(world());
    _lock = object().Find("Lock");
    // The resting place is read only when no shake is running: a second tap in mid-swing would
    // otherwise take the shifted place as rest, and the lock would creep away.
    if (_lock && _shake <= 0) _lockX = _lock->relativePosition().x;
    _shake = SHAKE_SECONDS;
}

void LevelSelectorButton::_Shake() {
    if (_shake <= 0) return;
    _shake = std::max(0.0f, _shake - static_cast<float>(world().clock().frameSeconds));
    if (!_lock) return;
    // A swing that dies away, back at rest when the time is up.
    const float left = _shake / SHAKE_SECONDS;
    // After 0.025 of the 0.4 seconds `left` is 0.9375 and the sine is at its peak, so the lock
    // stands about 8.4 pixels to the right. At the end `left` is 0 and so is the offset.
    const float offset = SHAKE_TRAVEL * left * std::sin(6.2831853f * SHAKE_SWINGS * (1 - left));
    engine::Vec3 at = _lock->relativePosition();
    _lock->SetRelativePosition({_lockX + offset, at.y, at.z});
}

bool LevelSelectorButton::_FindSelector() {
    // The selector is the grandparent, because its copies are made under its "Content" child.
    engine::SceneObject* strip = object().parent();
    LevelSelector* selector = strip && strip->parent() ? strip->parent()->Get<LevelSelector>() : nullptr;
    if (!selector) return false;
    _levelSelector = selector;
    _image = object().Get<engine::Image>();
    _text = object().FindInTree<engine::InterfaceText>(true);
    if (_text) {
        // The plain look is kept before any highlight changes it, so it can be put back when
        // another level is chosen.
        _textColor = _text->color;
        _fontSize = _text->fontSize;
    }
    const std::string& name = object().name();
    std::from_chars(name.data(), name.data() + name.size(), _number);
    return true;
}

void LevelSelectorButton::OnFrame() {
    if (!_levelSelector && !_FindSelector()) return;
    _Shake();
    if (!_image || !_text) return;
    // At 60 frames a second the glide falls below 5 pixels a frame once the strip is within 60
    // pixels of its place.
    bool highlighted = _number == _levelSelector->GetLevel() && std::abs(_levelSelector->currentSpeed) < kSettled;
    _image->SetEnabled(!highlighted);
    _text->fontSize = highlighted ? fontSize : _fontSize;
    _text->color = highlighted ? color : _textColor;
}
