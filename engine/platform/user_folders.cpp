// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/user_folders.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {
namespace {
// Finds the per-user folders from the environment and moves files from an earlier data folder into
// the current one. The three folder getters share one lookup: an absolute path in the variable
// wins, then the path under HOME, then an empty path, which they hand on unchanged.
// MoveEarlierData takes both folders from its caller and does nothing when either is empty.
std::filesystem::path Xdg(const char* variable, const char* underHome) {
    const char* set = std::getenv(variable);
    // The freedesktop rules ignore a relative setting.
    if (set && *set && std::filesystem::path(set).is_absolute()) return std::filesystem::path(set);
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / underHome;
    return {};
}
}  // namespace

std::filesystem::path UserFolders::Data() {
    auto base = Xdg("XDG_DATA_HOME", ".local/share");
    // Appending to an empty base would give a relative path, resolved against the working
    // directory.
    return base.empty() ? base : base / "starwrap";
}

std::filesystem::path UserFolders::Cache() {
    auto base = Xdg("XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base / "starwrap";
}

std::filesystem::path UserFolders::EarlierData() {
    auto base = Xdg("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base / "Starwrap" / "Starwrap";
}

int UserFolders::MoveEarlierData(const std::filesystem::path& earlier, const std::filesystem::path& data) {
    std::error_code ec;
    if (earlier.empty() || data.empty() || !std::filesystem::is_directory(earlier, ec)) return 0;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        Log::Warning("cannot make the data folder " + data.string() + ": " + ec.message());
        return 0;
    }
    int moved = 0;
    for (const auto& entry : std::filesystem::directory_iterator(earlier, ec)) {
        const auto target = data / entry.path().filename();
        std::error_code status;
        // rename replaces an existing file on POSIX, so a taken name must be skipped beforehand;
        // subfolders stay behind too.
        if (!entry.is_regular_file(status) || std::filesystem::exists(target, status)) continue;
        std::error_code renamed;
        std::filesystem::rename(entry.path(), target, renamed);
        if (renamed) {
            Log::Warning("cannot move " + entry.path().string() + " to " + target.string() + ": " + renamed.message());
            continue;
        }
        Log::Info("moved " + entry.path().string() + " to " + target.string());
        ++moved;
    }
    // Only empty folders go: anything left behind stays where the player can find it.
    std::filesystem::remove(earlier, ec);
    // Removing a folder that still holds something sets ec, so the parent is tried only after the
    // inner folder went.
    if (!ec) std::filesystem::remove(earlier.parent_path(), ec);
    return moved;
}

}  // namespace engine
