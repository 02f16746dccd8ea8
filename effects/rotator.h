// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec3.h"
#include "engine/scene/component.h"

namespace Kite {

// Turns its object steadily about its own axes, pauses or not: scenery that never stops.
class Rotator : public engine::Component {
public:
    // Degrees per second about x, y and z.
    engine::Vec3 speed{0, 0, 1};

    void Visit(engine::Fields& f) override;
    void OnFrame() override;
};

}  // namespace Kite
