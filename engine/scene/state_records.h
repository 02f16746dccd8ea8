// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class World;

// The names under which the state dump shows the game's per-world records (its published
// components, lists of live objects and flags, kept in `World::Slot`), and how each reads
// from a world, one that has not made the record yet included.
class StateRecords {
public:
    using Describe = std::function<nlohmann::json(const World&)>;
    static bool Add(std::string name, Describe describe);
    static nlohmann::json Dump(const World& world);
};

}  // namespace engine
