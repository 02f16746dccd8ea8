// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// JSON from outside the game, read and shown within bounds: nesting deeper than a limit is a
// parse error rather than a deep tree every later walk would recurse through, numbers too
// large for a double are errors at their place in the text, and what is shown of a value in
// a message is short and built without recursion.
class BoundedJson {
public:
    static constexpr int kMaxDepth = 100;

    struct Error {
        std::string message;  // empty on success
        size_t byte = 0;      // where in the text the fault was found
    };

    // The document, or a discarded value with `error` set.
    static nlohmann::json Parse(std::string_view text, Error& error, int maxDepth = kMaxDepth);
    // A one-line description for messages: scalars as written (long ones cut), lists and
    // objects by their size.
    static std::string Describe(const nlohmann::json& value);
    // At most `limit` bytes of outside text, marked when it was cut, made Printable.
    static std::string Excerpt(std::string_view text, size_t limit = 60);
    // Outside text safe to show on a terminal: control bytes, C1 controls and bytes that are
    // no UTF-8 shown as \xHH, so a file can never move the cursor or retitle the window.
    static std::string Printable(std::string_view text);
};

}  // namespace engine
