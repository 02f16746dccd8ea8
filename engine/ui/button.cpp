#include "engine/ui/button.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"

namespace engine {

STARWRAP_COMPONENT(Button);

void Button::Describe(ComponentType& type) { type.Bind("SetInteractable", &Button::SetInteractable); }

void Button::Visit(Fields& f) {
    f("interactable", interactable)("targetImage", targetImage)("normalColor", normalColor)("pressedColor", pressedColor)(
        "disabledColor", disabledColor)("onClick", onClick);
}

Image* Button::target() const { return targetImage ? targetImage.get() : GetComponent<Image>(); }

void Button::OnDeactivate() {
    down_ = over_ = false;
    if (Image* image = target()) image->SetTint({1, 1, 1, 1});
}

void Button::ApplyTint(bool groupInteractable) {
    if (Image* image = target())
        image->SetTint(!interactable || !groupInteractable ? disabledColor : (pressed() ? pressedColor : normalColor));
}

void Button::OnPointerDown(const PointerEvent&) { down_ = true; }
void Button::OnPointerUp(const PointerEvent&) { down_ = false; }
void Button::OnPointerEnter(const PointerEvent&) { over_ = true; }
void Button::OnPointerExit(const PointerEvent&) { over_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
    if (interactable) onClick.Invoke();
}

}  // namespace engine
