// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The one diagnostic channel of the game and the engine. Lines go to stderr unless a
// sink is installed (tests capture lines through one).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns the previous sink so a scope can restore it.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
