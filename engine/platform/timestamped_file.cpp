// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/timestamped_file.h"

#include <system_error>

namespace engine {

// Builds a name from the local time and probes the disk until one is free; nothing is created, so
// write the file before asking again.
std::filesystem::path TimestampedFile::In(const std::filesystem::path& folder, const std::string& stem,
                                          const std::string& extension, std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &local);
    const std::string base = stem + stamp;
    std::filesystem::path file = folder / (base + extension);
    std::error_code ignored;
    // An error while probing reads as "not there" and ends the search.
    for (int n = 2; std::filesystem::exists(file, ignored); ++n) file = folder / (base + "-" + std::to_string(n) + extension);
    return file;
}

}  // namespace engine
