// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/level_state.h"

#include "engine/scene/statics.h"

namespace Kite {

SingleInstance<LevelState> LevelState::current{"LevelState.current"};
bool LevelState::allowOnScreenControls = true;

namespace {
// The constant exists for the registration its initialiser performs during static initialisation.
// Nothing here reads its value, hence the attribute against unused warnings.
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "LevelState.allowOnScreenControls", [] { LevelState::allowOnScreenControls = true; },
    [] { return nlohmann::json(LevelState::allowOnScreenControls); });
}

}  // namespace Kite
