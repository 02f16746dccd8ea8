// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"

// A toggle that shows one sprite per state and steps to the next state on each completed
// click, raising onClick after the change (the music and sound toggles: 0 on, 1 muted).
class RotatorUI : public engine::Component, public engine::PointerHandler {
public:
    std::vector<const engine::Sprite*> spriteStates;
    int state = 0;
    engine::Color pressedColor{1, 1, 1, 0.75f};
    engine::Event onClick;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    // Shows the sprite of `state`; a state without a sprite keeps the one showing.
    void UpdateSprite();

    void OnHoverStart(const engine::PointerEvent& event) override;
    void OnHoverEnd(const engine::PointerEvent& event) override;
    void OnPress(const engine::PointerEvent& event) override;
    void OnRelease(const engine::PointerEvent& event) override;

private:
    engine::Ref<engine::Image> _image;
    engine::Color _color;
    bool _down = false;
    bool _over = false;
};
