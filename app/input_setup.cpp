// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/input_setup.h"

#include "engine/platform/input_recorder.h"
#include "engine/platform/scripted_input.h"
#include "engine/scene/world.h"

namespace app {

// Picks the run's input source and decides when the run ends; a script takes the place of the live
// source, which is then dropped.
std::unique_ptr<engine::InputSource> MakeInput(const Options& options, std::unique_ptr<engine::InputSource> live) {
    std::unique_ptr<engine::InputSource> input =
        options.input.empty() ? std::move(live) : engine::ScriptedInput::FromFile(options.input);
    // The recorder takes ownership of whichever source was chosen and stands in front of it.
    if (!options.record.empty()) input = std::make_unique<engine::InputRecorder>(std::move(input), options.record);
    return input;
}

bool Finished(const Options& options, long frame, const engine::World& world) {
    // A negative options.frames sets no limit.
    return (options.frames >= 0 && frame >= options.frames) || world.quitRequested();
}

}  // namespace app
