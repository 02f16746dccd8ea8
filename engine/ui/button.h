// SPDX-License-Identifier: GPL-3.0-or-later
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
// state: heldColor while held with the pointer over it, lockedColor while not
// interactable (its own flag, or a transparency group above), idleColor otherwise.
class Button final : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Image> tintedImage;  // null: the image on the same object
    Color idleColor{1, 1, 1, 1};
    Color heldColor{0.78f, 0.78f, 0.78f, 1};
    Color lockedColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event onClick;

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;
    void OnDeactivate() override;

    void SetInteractable(bool value) { interactable = value; }
    Image* target() const;
    // Held down, with the pointer still over it.
    bool pressed() const { return down_ && over_; }

    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnHoverStart(const PointerEvent& event) override;
    void OnHoverEnd(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;

private:
    friend class InterfaceSystem;
    void ApplyTint(bool groupInteractable);

    bool down_ = false;
    bool over_ = false;
};

}  // namespace engine
