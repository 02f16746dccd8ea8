/*
 * Prefers a script file to the live source and wraps the choice in a recorder when asked;
 * ownership moves along, and an unused live source is destroyed.
 */
#include "app/input_choice.h"

#include "engine/platform/input_recorder.h"
#include "engine/platform/scripted_input.h"

namespace app {

std::unique_ptr<engine::InputSource> ChooseInput(const Options& options, std::unique_ptr<engine::InputSource> live) {
    std::unique_ptr<engine::InputSource> input =
        options.input.empty() ? std::move(live) : engine::ScriptedInput::FromFile(options.input);
    if (!options.record.empty()) input = std::make_unique<engine::InputRecorder>(std::move(input), options.record);
    return input;
}

}  // namespace app
