// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rotator_ui.h"

#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

// Steps through the sprites as the pointer handlers drive two flags: a press sets _down, hovering
// sets _over, and a release moves the state on only while _over holds.
STARWRAP_COMPONENT(RotatorUI);

void RotatorUI::Visit(engine::Fields& f) {
    f("spriteStates", spriteStates)("state", state)("pressedColor", pressedColor)("onClick", onClick);
    f.Runtime("_down", _down).Runtime("_over", _over);
}

void RotatorUI::OnCreate() {
    _image = object().Get<engine::Image>();
    UpdateSprite();
    // Kept before a press can tint the image, so that OnRelease can put it back.
    if (_image) _color = _image->color;
}

void RotatorUI::UpdateSprite() {
    if (!_image) return;
    if (state >= 0 && state < static_cast<int>(spriteStates.size()) && spriteStates[state]) {
        _image->sprite = spriteStates[state];
        return;
    }
    if (Kite::ReportOnce::First(world(), this, "no sprite for the state"))
        engine::Log::Warning(object().Path() + ": RotatorUI.spriteStates has no sprite for state " +
                             std::to_string(state) + "; the toggle keeps the sprite it shows");
}

void RotatorUI::OnHoverStart(const engine::PointerEvent&) {
    _over = true;
    // A held pointer that comes back over the toggle shows the pressed colour again.
    if (_down && _image) _image->color = pressedColor;
}

void RotatorUI::OnHoverEnd(const engine::PointerEvent&) {
    _over = false;
    if (_image) _image->color = {1, 1, 1, 1};
}

void RotatorUI::OnPress(const engine::PointerEvent&) {
    if (_image) _image->color = pressedColor;
    _down = true;
}

void RotatorUI::OnRelease(const engine::PointerEvent&) {
    _down = false;
    if (_image) _image->color = _color;
    // Letting go outside cancels the click.
    if (!_over) return;
    state += 1;
    // With two sprites, state 1 goes to 2 and wraps to 0.
    if (state >= static_cast<int>(spriteStates.size())) state = 0;
    UpdateSprite();
    // Raised last, so listeners read the new state.
    onClick.Raise();
}
