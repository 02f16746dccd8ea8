// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace engine {
class World;
}

namespace app {

// The driver's `--set OBJECT:Type.field=JSON`: one authored field of a component in the loaded
// scene, changed before the first frame, so a test or a designer can try a variant without
// editing data. A dotted field reaches into a record (`collisionData.invincible`).
class FieldSetter {
public:
    // Throws engine::LoadError naming the assignment and what in it is wrong.
    static void Apply(engine::World& world, const std::string& assignment);
};

}  // namespace app
