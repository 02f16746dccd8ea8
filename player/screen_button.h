// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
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

// A screen button that publishes itself as its class's `instance` while it exists.
template <class Self>
class PublishedButton : public ScreenButton {
public:
    static inline Kite::SingleInstance<Self> instance{Self::INSTANCE_NAME};

    static void Describe(engine::ComponentType& type) {
        type.Bind("PointerDown", &ScreenButton::PointerDown).Bind("PointerUp", &ScreenButton::PointerUp);
    }
    void OnCreate() override {
        ScreenButton::OnCreate();
        instance.Publish(static_cast<Self*>(this));
    }
    void OnDestroyed() override { instance.Withdraw(static_cast<Self*>(this)); }
};

class Nuke final : public PublishedButton<Nuke> {
public:
    static constexpr const char* INSTANCE_NAME = "Nuke.instance";
};
class Pause final : public PublishedButton<Pause> {
public:
    static constexpr const char* INSTANCE_NAME = "Pause.instance";
};
