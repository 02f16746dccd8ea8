// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace engine {

class World;

// Says when a scene asked for may load. A page gets what a scene needs ready over several
// frames first, so that no frame holds its player up for long; without one, a scene loads at
// the start of the frame after it was asked for.
class LoadPreparation {
public:
    virtual ~LoadPreparation() = default;
    // Called once a frame while the load of `scene` waits, to do a share of the work; true
    // once the scene may load.
    virtual bool Ready(World& world, const std::string& scene) = 0;
};

}  // namespace engine
