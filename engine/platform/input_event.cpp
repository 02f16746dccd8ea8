// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/input_event.h"

#include <array>
#include <charconv>
#include <sstream>
#include <utility>

#include "engine/math/decimal.h"
#include "engine/platform/bounded_json.h"

namespace engine {
namespace {
using Type = InputEvent::Type;
// Read in both directions, by ToString and by Parse. A new Type needs a row here and a larger
// array size; without a row it would be written with no name and could not be read back.
constexpr std::array<std::pair<Type, const char*>, 13> kNames = {{
    {Type::KeyDown, "key-down"},         {Type::KeyUp, "key-up"},
    {Type::PointerDown, "pointer-down"}, {Type::PointerMove, "pointer-move"},
    {Type::PointerUp, "pointer-up"},     {Type::SecondaryDown, "secondary-down"},
    {Type::SecondaryUp, "secondary-up"}, {Type::FocusLost, "focus-lost"},
    {Type::FocusGained, "focus-gained"}, {Type::SystemPause, "system-pause"},
    {Type::SystemResume, "system-resume"}, {Type::Click, "click"},
    {Type::Quit, "quit"},
}};

// The shortest text that reads back as the same float: "7", "5.5", "1e+38". (A cast to an
// integer here was undefined for far positions, and six digits lost the fraction of big ones.)
std::string FormatNumber(float v) { return WriteDecimal(v); }
// Writing and reading both ask this, so they agree on which events carry coordinates.
bool HasPosition(Type t) {
    return t == Type::PointerDown || t == Type::PointerMove || t == Type::PointerUp;
}
}  // namespace

std::string InputEvent::ToString() const {
    std::string out;
    for (auto& [t, name] : kNames)
        if (t == type) out = name;
    if (type == Type::KeyDown || type == Type::KeyUp) out += " " + KeyName(key);
    if (HasPosition(type)) out += " " + FormatNumber(position.x) + " " + FormatNumber(position.y);
    // The primary pointer's 0 is left out, so a line without a finger number means pointer 0.
    if (HasPosition(type) && pointer != 0) out += " " + std::to_string(pointer);
    if (type == Type::Click) out += " " + path;
    return out;
}

// Fields are filled in as the text is read, so after an error out may be partly changed. Fields
// the text does not mention keep their values: "pointer-down 10 20" leaves pointer alone, so pass
// a fresh InputEvent to get 0.
std::string InputEvent::Parse(const std::string& text, InputEvent& out) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    bool known = false;
    for (auto& [t, name] : kNames)
        if (word == name) out.type = t, known = true;
    // Empty text ends here too, as an unknown event with an empty name.
    if (!known) return "unknown event \"" + BoundedJson::Excerpt(word) + "\"";
    if (out.type == Type::KeyDown || out.type == Type::KeyUp) {
        std::string key;
        if (!(in >> key)) return "missing key name";
        auto parsed = KeyFromName(key);
        if (!parsed) return "unknown key \"" + BoundedJson::Excerpt(key) + "\"";
        out.key = *parsed;
    } else if (HasPosition(out.type)) {
        if (!(in >> out.position.x >> out.position.y)) return "expected X Y screen coordinates";
        std::string finger;
        if (in >> finger) {
            int n = -1;
            // Comparing end with the end of the word rejects trailing characters: "1x" stops after
            // the 1. "-1" is parsed but fails the range test, as does "10", since the highest
            // finger is 9.
            auto [end, error] = std::from_chars(finger.data(), finger.data() + finger.size(), n);
            if (error != std::errc() || end != finger.data() + finger.size() || n < 0 || n >= kMaxPointers)
                return "expected a finger number from 0 to " + std::to_string(kMaxPointers - 1) + ", got \"" +
                       BoundedJson::Excerpt(finger) + "\"";
            out.pointer = n;
        }
    } else if (out.type == Type::Click) {
        // The path is the rest of the line, so object names may contain spaces. Nothing can be
        // left over after it, hence the early return.
        std::getline(in >> std::ws, out.path);
        if (out.path.empty() || out.path[0] != '/') return "expected an object path starting with /";
        return {};
    }
    // Leftover words are an error, not ignored: "key-down A B" reports the B.
    std::string rest;
    if (in >> rest) return "unexpected \"" + BoundedJson::Excerpt(rest) + "\"";
    return {};
}

}  // namespace engine
