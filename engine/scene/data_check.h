// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

// Loads every scene and template in the asset folders without running them, plus any rule
// the game adds (a level list naming real scenes, say), and lists every problem found.
class DataCheck {
public:
    using Rule = std::function<void(World&, std::vector<std::string>& problems)>;

    static bool AddRule(Rule rule);
    static std::vector<std::string> Run(World& world);
};

}  // namespace engine
