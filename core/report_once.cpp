// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report_once.h"

#include <set>
#include <string>
#include <utility>

#include "engine/scene/world.h"

namespace Kite {
namespace {
// Remembers in each world which causes and keys have been met, so that both forms of First answer
// true only for a new entry.
struct Told {
    std::set<std::pair<const void*, const char*>> causes;
    std::set<std::string, std::less<>> keys;
};
}  // namespace

bool ReportOnce::First(engine::World& world, const void* subject, const char* cause) {
    return world.Slot<Told>().causes.emplace(subject, cause).second;
}

bool ReportOnce::First(engine::World& world, std::string_view key) {
    auto& keys = world.Slot<Told>().keys;
    // The set's transparent comparison looks the view up directly, so a string is built only for a
    // new key.
    if (keys.contains(key)) return false;
    keys.emplace(key);
    return true;
}

}  // namespace Kite
