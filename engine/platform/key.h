#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down, Space, Escape, Enter, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // The pause key, also a controller's Start; a controller's shoulder buttons.
    Pause, ShoulderLeft, ShoulderRight,
    Count
};

// Names as scripts and the recorder write them: "A", "7", "Left", "Space", "F12", "ShoulderLeft".
std::string KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
