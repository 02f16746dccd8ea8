// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/scene/component.h"

// A bar on the heads-up display: its child "Mask" is as wide as the part shown, and the
// mask's child "Bar" is as wide as the full bar.
class Healthbar : public engine::Component {
public:
    // The bar on the active object of that name, or null.
    static Healthbar* Find(engine::World& world, const std::string& name);
    // Shows `value` out of `max`, clamped to the bar.
    void Set(int value, int max);
};
