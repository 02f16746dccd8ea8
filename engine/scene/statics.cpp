// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/statics.h"

#include <map>

namespace engine {
namespace {
// Keeps a table of named reset and dump callbacks, filled through Add, so that all registered
// state can be reset or written as JSON together.
struct Entry {
    std::function<void()> reset;
    std::function<nlohmann::json()> dump;
};
// Made on first use, so Add can run during static initialisation in any order.
std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}
}  // namespace

bool Statics::Add(std::string name, std::function<void()> reset, std::function<nlohmann::json()> dump) {
    // Adding a name again replaces its callbacks.
    Entries()[std::move(name)] = {std::move(reset), std::move(dump)};
    return true;
}

void Statics::ResetAll() {
    for (auto& [name, entry] : Entries())
        if (entry.reset) entry.reset();
}

nlohmann::json Statics::Dump() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, entry] : Entries())
        if (entry.dump) out[name] = entry.dump();
    return out;
}

}  // namespace engine
