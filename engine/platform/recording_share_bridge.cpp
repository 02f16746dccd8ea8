// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/recording_share_bridge.h"

#include <type_traits>

namespace engine {
namespace {

std::string Written(const ShareBridge::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The choice is made at compile time because the lambda is built once for each type a
            // Value can hold, and std::to_string would not compile for a string or a Handle.
            if constexpr (std::is_same_v<T, ShareBridge::Handle>) return "#" + std::to_string(v.id);
            else if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
            else return std::to_string(v);
        },
        value);
}

std::string Arguments(const std::vector<ShareBridge::Value>& arguments) {
    std::string out;
    // The separator depends on the text so far: it is empty only before the first argument. An
    // empty list gives "()".
    for (const auto& a : arguments) out += (out.empty() ? "" : ", ") + Written(a);
    return "(" + out + ")";
}

}  // namespace

// This bypasses Record, so the line has no "-> #" part and uses up no handle number.
void RecordingShareBridge::SetDebugLogging(bool on) {
    debugLogging = on;
    calls.push_back(on ? "debug logging on" : "debug logging off");
}

ShareBridge::Handle RecordingShareBridge::NewObject(const std::string& className) { return Record("new " + className); }

ShareBridge::Handle RecordingShareBridge::StaticField(const std::string& className, const std::string& field) {
    return Record(className + "." + field);
}

ShareBridge::Handle RecordingShareBridge::Call(Handle target, const std::string& method,
                                               const std::vector<Value>& arguments) {
    // The target is written by its number, which ties this line to the earlier one that made the
    // handle.
    return Record(Written(target) + "." + method + Arguments(arguments));
}

ShareBridge::Handle RecordingShareBridge::CallStatic(const std::string& className, const std::string& method,
                                                     const std::vector<Value>& arguments) {
    return Record(className + "." + method + Arguments(arguments));
}

ShareBridge::Handle RecordingShareBridge::CurrentActivity() { return Record("current activity"); }

// Each recorded call gets a fresh handle, whether or not its result is used. Counting up before
// use makes the first one #1.
ShareBridge::Handle RecordingShareBridge::Record(std::string call) {
    Handle made{++made_};
    calls.push_back(call + " -> " + Written(made));
    return made;
}

}  // namespace engine
