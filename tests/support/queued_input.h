// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/platform/input_source.h"

namespace testing_support {

// Input a test queues for the next frame.
class QueuedInput : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    void Poll(int64_t, std::vector<engine::InputEvent>& events) override {
        events.insert(events.end(), next.begin(), next.end());
        next.clear();
    }
};

}  // namespace testing_support
