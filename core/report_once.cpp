// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report_once.h"

#include <set>
#include <string>
#include <utility>

#include "engine/scene/statics.h"

namespace Kite {
namespace {
std::set<std::pair<const void*, const char*>>& Causes() {
    static std::set<std::pair<const void*, const char*>> causes;
    return causes;
}
std::set<std::string, std::less<>>& Keys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
[[maybe_unused]] const bool reset = engine::Statics::Add("ReportOnce", [] {
    Causes().clear();
    Keys().clear();
});
}  // namespace

bool ReportOnce::First(const void* subject, const char* cause) { return Causes().emplace(subject, cause).second; }

bool ReportOnce::First(std::string_view key) {
    if (Keys().contains(key)) return false;
    Keys().emplace(key);
    return true;
}

}  // namespace Kite
