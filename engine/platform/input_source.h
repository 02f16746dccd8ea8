// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {

// Where a frame's input events come from: the window, a script, or nothing.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(int64_t frame, std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
