// SPDX-License-Identifier: GPL-3.0-or-later
// The input-script reader: any text is read or refused with a message, and every event read
// is written back in a form that reads as the same event.
#include <stdexcept>

#include "engine/platform/input_event.h"
#include "engine/platform/scripted_input.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Scratch();
    std::unique_ptr<engine::ScriptedInput> script;
    try {
        script = engine::ScriptedInput::FromText(fuzz_support::Text(data, size), "fuzz");
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (int64_t frame = 1; frame <= std::min<int64_t>(script->lastFrame(), 64); ++frame) {
        std::vector<engine::InputEvent> events;
        script->Poll(frame, events);
        for (auto& event : events) {
            engine::InputEvent again;
            if (!engine::InputEvent::Parse(event.ToString(), again).empty()) __builtin_trap();
            if (again.ToString() != event.ToString()) __builtin_trap();
        }
    }
    return 0;
}
