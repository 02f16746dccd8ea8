#pragma once
#include "app/options.h"

namespace app {

// Builds the world and its backends from the command line and runs the frame loop.
// Returns the process exit code: 0 success, 1 a run or data failure.
int Run(const Options& options);

}  // namespace app
