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
template <class Self, Kite::RecordName kName>
class PublishedButton : public ScreenButton {
public:
    static constexpr Kite::SingleInstance<Self, kName> instance{};

    static void Describe(engine::ComponentType& type) {
        type.Bind("PointerDown", &ScreenButton::PointerDown).Bind("PointerUp", &ScreenButton::PointerUp);
        Kite::PublishWhileAlive<Self, instance>(type);
    }
};

class Nuke final : public PublishedButton<Nuke, "Nuke.instance"> {};
class Pause final : public PublishedButton<Pause, "Pause.instance"> {};
