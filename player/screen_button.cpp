#include "player/screen_button.h"

#include "engine/scene/component_type.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(Nuke);
STARWRAP_COMPONENT(Pause);

Nuke* Nuke::instance = nullptr;
Pause* Pause::instance = nullptr;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add("Nuke and Pause instances", [] {
    Nuke::instance = nullptr;
    Pause::instance = nullptr;
});
}

void ScreenButton::Visit(engine::Fields& f) { f("rectTransform", rectTransform)("down", down); }

void ScreenButton::OnCreate() {
    if (!rectTransform) rectTransform = &engine::InterfaceRect::Of(object());
}

bool ScreenButton::Over() {
    return rectTransform && rectTransform->ContainsScreenPoint(world().input().pointerPosition());
}

void Nuke::Describe(engine::ComponentType& type) {
    type.Bind("PointerDown", &Nuke::PointerDown).Bind("PointerUp", &Nuke::PointerUp);
}

void Nuke::OnCreate() {
    ScreenButton::OnCreate();
    instance = this;
}

void Nuke::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void Pause::Describe(engine::ComponentType& type) {
    type.Bind("PointerDown", &Pause::PointerDown).Bind("PointerUp", &Pause::PointerUp);
}

void Pause::OnCreate() {
    ScreenButton::OnCreate();
    instance = this;
}

void Pause::OnDestroyed() {
    if (instance == this) instance = nullptr;
}
