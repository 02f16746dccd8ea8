// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "engine/platform/input_source.h"

namespace app {

// The ship's brake as the keyboard works it (the Down key), for the autopilot: the on-screen
// controls have no brake. Its key events follow whatever the run reads besides (the window,
// a script).
class BrakeKey final : public engine::InputSource {
public:
    explicit BrakeKey(std::unique_ptr<engine::InputSource> under) : under_(std::move(under)) {}

    // Held from the coming frame on until let go.
    void Hold(bool down) { wanted_ = down; }
    void Poll(int64_t frame, std::vector<engine::InputEvent>& events) override;

private:
    std::unique_ptr<engine::InputSource> under_;
    bool wanted_ = false, held_ = false;
};

}  // namespace app
