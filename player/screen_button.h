#pragma once
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/interface_rect.h"

namespace engine {
class ComponentType;
}

// What the on-screen nuke and pause buttons share: whether the button is held, and whether
// the pointer is over it, so the joystick leaves their touches alone.
class ScreenButton : public engine::Component {
public:
    engine::Ref<engine::InterfaceRect> rectTransform;
    bool down = false;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void PointerDown() { down = true; }
    void PointerUp() { down = false; }
    // Inclusive at the rectangle's minimum edges, exclusive at its maximum edges.
    bool Over();
};

class Nuke final : public ScreenButton {
public:
    static Nuke* instance;
    static void Describe(engine::ComponentType& type);
    void OnCreate() override;
    void OnDestroyed() override;
};

class Pause final : public ScreenButton {
public:
    static Pause* instance;
    static void Describe(engine::ComponentType& type);
    void OnCreate() override;
    void OnDestroyed() override;
};
