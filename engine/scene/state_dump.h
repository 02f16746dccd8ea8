// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <nlohmann/json.hpp>

namespace engine {

class World;
class SceneObject;

// The whole state as JSON: frame, scenes, every object with its placement and every
// component with its fields, the game's per-world records and the preferences.
class StateDump {
public:
    static nlohmann::json Write(const World& world);
    static nlohmann::json WriteObject(const SceneObject& object);
};

}  // namespace engine
