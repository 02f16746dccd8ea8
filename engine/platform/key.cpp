/*
 * Converts keys to their script names and back. KeyName picks the name by testing the enum's
 * ranges from the lowest up, and KeyFromName searches by calling KeyName for each key, so the two
 * cannot disagree. Both rest on the enum's order: a key added or moved there needs the ranges and
 * tables here changed to match.
 */
#include "engine/platform/key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
// Indexed from Key::Left, in the enum's order up to Backspace.
constexpr std::array<const char*, 9> kNamed = {"Left", "Right", "Up", "Down", "Space", "Escape", "Enter",
                                                "Tab",  "Backspace"};
constexpr std::array<const char*, 3> kLater = {"Pause", "ShoulderLeft", "ShoulderRight"};
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

std::string KeyName(Key key) {
    int k = static_cast<int>(key);
    if (key <= Key::Z) return std::string(1, static_cast<char>('A' + k));
    // Num7 is 33 and Num0 is 26, which gives '0' + 7.
    if (key <= Key::Num9) return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Num0)));
    if (key <= Key::Backspace) return kNamed[k - static_cast<int>(Key::Left)];
    if (key <= Key::F12) {
        std::string name(1, 'F');
        return name.append(std::to_string(k - static_cast<int>(Key::F1) + 1));
    }
    if (key < Key::Count) return kLater[k - static_cast<int>(Key::Pause)];
    return "?";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (SameIgnoringCase(name, KeyName(static_cast<Key>(k)))) return static_cast<Key>(k);
    return std::nullopt;
}

}  // namespace engine
