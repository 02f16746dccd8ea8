// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/level_progress.h"

namespace Kite {

SingleInstance<LevelProgress> LevelProgress::current{"LevelProgress.current"};

}  // namespace Kite
