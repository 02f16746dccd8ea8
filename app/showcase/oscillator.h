// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec3.h"
#include "engine/scene/component.h"

namespace app {

// Showcase motion: sways its object about where it started and spins it.
class Oscillator final : public engine::Component {
public:
    engine::Vec3 amplitude{1, 0, 0};
    float period = 2;          // seconds for one sway
    float spin = 0;            // degrees per second, counter-clockwise
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Vec3 _origin;
    double _elapsed = 0;
};

}  // namespace app
