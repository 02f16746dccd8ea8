// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/brake_key.h"

namespace app {

// Sends one Down event per change between wanted_ and held_, after the wrapped source's events; a
// Hold reversed before the next poll sends nothing.
void BrakeKey::Poll(int64_t frame, std::vector<engine::InputEvent>& events) {
    if (under_) under_->Poll(frame, events);
    if (wanted_ == held_) return;
    engine::InputEvent press;
    press.type = wanted_ ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    press.key = engine::Key::Down;
    events.push_back(press);
    held_ = wanted_;
}

}  // namespace app
