// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The phone's runtime as the share button reaches it: objects of its classes made, static
// fields of its classes read, methods called. Only what sending a picture needs.
class ShareBridge {
public:
    // An object living on the runtime's side; id 0 is none.
    struct Handle {
        int id = 0;
        bool operator==(const Handle&) const = default;
    };
    using Value = std::variant<Handle, std::string, int>;

    virtual ~ShareBridge() = default;

    virtual void SetDebugLogging(bool on) = 0;
    // An object of the class, made with no constructor arguments.
    virtual Handle NewObject(const std::string& className) = 0;
    virtual Handle StaticField(const std::string& className, const std::string& field) = 0;
    virtual Handle Call(Handle target, const std::string& method, const std::vector<Value>& arguments) = 0;
    virtual Handle CallStatic(const std::string& className, const std::string& method,
                              const std::vector<Value>& arguments) = 0;
    // The application's activity in the foreground.
    virtual Handle CurrentActivity() = 0;
};

}  // namespace engine
