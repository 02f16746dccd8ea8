// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"

namespace Kite {

// The run's place in the campaign as the objects playing in a level see it. The level list
// implements it and publishes itself in `current`, so enemies that grow harder with the
// level never depend on the flow code that loads levels.
class LevelProgress {
public:
    static constexpr Kite::SingleInstance<LevelProgress, "LevelProgress.current"> current{};

    virtual ~LevelProgress() = default;
    // The level being played, 1 to 40.
    virtual int GetCurrentLevel() const = 0;
};

}  // namespace Kite
