// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Process-wide state the game keeps (flags, instance lists, singletons). Every entry is
// reset when a world starts, so one run or test never leaks into the next; entries with a
// dump show up in the state dump.
class Statics {
public:
    static bool Add(std::string name, std::function<void()> reset, std::function<nlohmann::json()> dump = {});
    static void ResetAll();
    static nlohmann::json Dump();
};

}  // namespace engine
