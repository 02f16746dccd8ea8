#pragma once
#include <memory>

#include "app/options.h"
#include "engine/platform/input_source.h"

namespace app {

// The scripted input of the command line, or else the live one; recorded when asked.
std::unique_ptr<engine::InputSource> ChooseInput(const Options& options, std::unique_ptr<engine::InputSource> live);

}  // namespace app
