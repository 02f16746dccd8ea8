// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/math/vec3.h"
#include "engine/scene/component.h"

namespace Kite {

// Bursts the emitters of `id` from the pointer, for tuning effects: once per press of the
// primary button, and every frame while the secondary button is held.
class Emitter2DTest : public engine::Component {
public:
    std::string id;
    engine::Vec3 position;
    float size = 1;

    void Visit(engine::Fields& f) override;
    void OnFrame() override;
};

}  // namespace Kite
