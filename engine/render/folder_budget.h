// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Keeps a cache folder's files under a size: a file's time is its last use (Used moves it to
// now), the least recently used go first once the folder is past its cap, and a file unused
// for longer than `staleAfter` (entries of an earlier release, of a screen since replaced, one
// left half-written by a crash) goes at the first addition of a run. Problems are ignored: a
// file that cannot be removed is only left behind.
class FolderBudget {
public:
    FolderBudget(std::filesystem::path folder, std::uintmax_t capBytes, std::chrono::hours staleAfter);

    const std::filesystem::path& folder() const { return folder_; }
    static void Used(const std::filesystem::path& file);
    // A file just written into the folder: counted, and the folder brought under its cap.
    void Added(const std::filesystem::path& file);

private:
    struct Entry {
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
        std::filesystem::path file;
    };
    void Scan();
    void Shrink();

    std::filesystem::path folder_;
    std::uintmax_t cap_;
    std::chrono::hours staleAfter_;
    std::vector<Entry> entries_;
    std::uintmax_t total_ = 0;
    bool scanned_ = false;
};

}  // namespace engine
