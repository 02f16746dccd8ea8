// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <optional>

#include "engine/platform/private_folder.h"
#include "engine/platform/services.h"

namespace engine {

// Services on a desktop: the system's URL handler, the freedesktop per-user data folder.
class DesktopServices final : public Services {
public:
    explicit DesktopServices(std::function<void()> onQuit, bool developmentBuild = false);

    void Quit() override;
    bool NetworkReachable() const override;
    bool IsDevice() const override { return false; }
    bool IsDevelopmentBuild() const override { return developmentBuild_; }
    // The per-user data folder; without HOME and XDG_DATA_HOME, a private folder of this run
    // (never a fixed name under the temporary folder, which another user could have made).
    // Throws std::runtime_error when neither can be had.
    std::filesystem::path DataFolder() const override;
    // The folder the desktop's user-dirs settings name for pictures, else ~/Pictures.
    std::filesystem::path PicturesFolder() const override;

protected:
    bool OpenAllowedUrl(const std::string& url) override;

private:
    std::function<void()> onQuit_;
    bool developmentBuild_;
    mutable std::optional<PrivateFolder> privateData_;
};

}  // namespace engine
