// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace app {

// Showcase flash: swaps its sprite's material to the flash one for a moment every period.
class Blinker final : public engine::Component {
public:
    const engine::Material* flash = nullptr;
    float period = 1;        // seconds between flashes
    float flashLength = 0.1f;  // seconds a flash lasts

    void Visit(engine::Fields& f) override;
    void OnFrame() override;

private:
    const engine::Material* _normal = nullptr;
    bool _remembered = false;
    double _elapsed = 0;
};

}  // namespace app
