// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>

namespace engine {

// A folder only this process uses, made under the system's temporary folder with a name no
// one can guess beforehand and mode 0700; removed with everything in it when this goes.
// Headless runs keep their store here when no file is named, so runs never share one.
class PrivateFolder {
public:
    // Throws std::runtime_error when the folder cannot be made.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
