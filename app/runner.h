// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/options.h"

namespace app {

// Runs the game on the desktop from its command line, frame after frame, to the end.
// Returns the process exit code: 0 success, 1 a run or data failure.
int Run(const Options& options);

}  // namespace app
