// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace engine {
class World;
}

namespace Kite {

// Bad data is told once, not in every frame that meets it: one log line per cause. A new
// world forgets what was told.
class ReportOnce {
public:
    // True the first time in this world that this subject meets this cause; `cause` is a
    // string literal, told apart by its address, so asking allocates nothing.
    static bool First(engine::World& world, const void* subject, const char* cause);
    // True the first time in this world that this key is met.
    static bool First(engine::World& world, std::string_view key);
};

}  // namespace Kite
