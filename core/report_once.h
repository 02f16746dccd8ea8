// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace Kite {

// Bad data is told once, not in every frame that meets it: one log line per cause. A new
// world forgets what was told.
class ReportOnce {
public:
    // True the first time this subject meets this cause; `cause` is a string literal, told
    // apart by its address, so asking allocates nothing.
    static bool First(const void* subject, const char* cause);
    // True the first time this key is met.
    static bool First(std::string_view key);
};

}  // namespace Kite
