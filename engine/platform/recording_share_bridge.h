// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/platform/share_bridge.h"

namespace engine {

// A share bridge that does nothing but write down every call, one line each, so tests can
// read the order: "new android.content.Intent -> #1", "#1.setType(\"image/png\") -> #5".
class RecordingShareBridge final : public ShareBridge {
public:
    std::vector<std::string> calls;
    bool debugLogging = false;

    void SetDebugLogging(bool on) override;
    Handle NewObject(const std::string& className) override;
    Handle StaticField(const std::string& className, const std::string& field) override;
    Handle Call(Handle target, const std::string& method, const std::vector<Value>& arguments) override;
    Handle CallStatic(const std::string& className, const std::string& method,
                      const std::vector<Value>& arguments) override;
    Handle CurrentActivity() override;

private:
    Handle Record(std::string call);

    int made_ = 0;
};

}  // namespace engine
