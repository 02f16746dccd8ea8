// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/state_records.h"

#include <map>

namespace engine {
namespace {
// Filled as the program starts, by the record types themselves: it describes the program,
// the same for every world.
std::map<std::string, StateRecords::Describe>& Entries() {
    static std::map<std::string, StateRecords::Describe> entries;
    return entries;
}
}  // namespace

bool StateRecords::Add(std::string name, Describe describe) {
    Entries()[std::move(name)] = std::move(describe);
    return true;
}

nlohmann::json StateRecords::Dump(const World& world) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, describe] : Entries()) out[name] = describe(world);
    return out;
}

}  // namespace engine
