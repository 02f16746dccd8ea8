#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class ComponentType;
class Image;

// Raises onClick when pressed and released on it while interactable, and tints its image by
// state: pressedColor while held with the pointer over it, disabledColor while not
// interactable (its own flag, or a transparency group above), normalColor otherwise.
class Button final : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Image> targetImage;  // null: the image on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event onClick;

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;
    void OnDeactivate() override;

    void SetInteractable(bool value) { interactable = value; }
    Image* target() const;
    // Held down, with the pointer still over it.
    bool pressed() const { return down_ && over_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    friend class InterfaceSystem;
    void ApplyTint(bool groupInteractable);

    bool down_ = false;
    bool over_ = false;
};

}  // namespace engine
