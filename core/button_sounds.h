// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/sound.h"
#include "engine/scene/component.h"

namespace engine {
class ComponentType;
}

// The click of interface buttons, bound to their click events.
class ButtonSounds : public engine::Component {
public:
    Kite::Sound clickSound;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void ButtonClick();
};
