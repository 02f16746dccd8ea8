// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/button.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

namespace engine {

// Registers Button as a component.
STARWRAP_COMPONENT(Button);

void Button::Describe(ComponentType& type) { type.Bind("SetInteractable", &Button::SetInteractable); }

void Button::Visit(Fields& f) {
    f("interactable", interactable)("tintedImage", tintedImage)("idleColor", idleColor)("heldColor", heldColor)(
        "lockedColor", lockedColor)("onClick", onClick);
}

// An explicitly set tintedImage wins; otherwise the lookup may yield null, so callers test the
// result.
Image* Button::target() const { return tintedImage ? tintedImage.get() : Get<Image>(); }

void Button::OnDeactivate() {
    // Clearing both flags keeps a button deactivated mid-press from coming back looking held.
    down_ = over_ = false;
    // Tints multiply, so white leaves the image in its own colour.
    if (Image* image = target()) image->SetTint({1, 1, 1, 1});
}

void Button::ApplyTint(bool groupInteractable) {
    // Locked outranks held, and a press dragged off the button shows idleColor because pressed()
    // needs both flags.
    if (Image* image = target())
        image->SetTint(!interactable || !groupInteractable ? lockedColor : (pressed() ? heldColor : idleColor));
}

void Button::OnPress(const PointerEvent&) { down_ = true; }
void Button::OnRelease(const PointerEvent&) { down_ = false; }
void Button::OnHoverStart(const PointerEvent&) { over_ = true; }
void Button::OnHoverEnd(const PointerEvent&) { over_ = false; }

void Button::OnClick(const PointerEvent&) {
    if (interactable) onClick.Raise();
}

}  // namespace engine
