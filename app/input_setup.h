// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "app/options.h"
#include "engine/platform/input_source.h"

namespace engine {
class World;
}

namespace app {

// The scripted or recorded input of the command line, over the window's own events (null
// when there is no window).
std::unique_ptr<engine::InputSource> MakeInput(const Options& options, std::unique_ptr<engine::InputSource> live);

// The frames asked for are done, or the game asked to quit.
bool Finished(const Options& options, long frame, const engine::World& world);

}  // namespace app
