// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/math/vec2.h"
#include "engine/platform/key.h"

namespace engine {

// One line of a scripted input file, and what every backend turns its events into.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, SecondaryDown, SecondaryUp,
                      FocusLost, FocusGained, SystemPause, SystemResume, Click, Quit };
    Type type = Type::KeyDown;
    Key key = Key::A;
    Vec2 position;     // screen pixels, origin bottom-left
    // Which touch a pointer event belongs to: 0 the primary pointer (the first finger down,
    // or the mouse), 1 to kMaxPointers - 1 further fingers held at the same time.
    int pointer = 0;
    static constexpr int kMaxPointers = 10;
    std::string path;  // Click: the interface object pressed and released

    // "key-down SPACE", "pointer-move 10 20", "pointer-down 10 20 1" (a second finger),
    // "click /Canvas/Pause" (no frame number).
    std::string ToString() const;
    // Parses the same text; returns an error message, empty on success.
    static std::string Parse(const std::string& text, InputEvent& out);
};

}  // namespace engine
