// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

namespace engine {

// Names for pictures the player keeps: each save a new file, never one saved before.
class TimestampedFile {
public:
    // `folder`/`stem`-YYYY-MM-DD-HHMMSS`extension` at `at` by the local clock, with -2, -3 ...
    // before the extension when that name is taken (two saves in one second).
    static std::filesystem::path In(const std::filesystem::path& folder, const std::string& stem,
                                    const std::string& extension, std::time_t at = std::time(nullptr));
};

}  // namespace engine
