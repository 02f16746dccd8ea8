// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "core/single_instance.h"

// The floating joystick: shown where a touch begins, reporting the drag clamped to range.
// The base ring stays where the touch began, so the knob's travel reads at a glance.
class Joystick : public engine::Component {
public:
    static constexpr Kite::SingleInstance<Joystick, "Joystick.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<Joystick, instance>(type); }

    float range = 32;
    engine::Vec2 direction;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> baseRing;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void _Show(bool shown);

    bool touchStart = false;
    engine::Vec2 pointA;
    engine::Vec2 pointB;
};
