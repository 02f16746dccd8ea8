// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/folder_budget.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

// Tallies a folder's files in memory and deletes from disk to hold their total size down. Added
// drives everything: its first call scans the folder, dropping stale files as it goes, and later
// calls append one entry. Each successful call ends by comparing the total with the cap and
// shrinking if it is past.
FolderBudget::FolderBudget(fs::path folder, std::uintmax_t capBytes, std::chrono::hours staleAfter)
    : folder_(std::move(folder)), cap_(capBytes), staleAfter_(staleAfter) {}

void FolderBudget::Used(const fs::path& file) {
    std::error_code ignored;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
}

void FolderBudget::Added(const fs::path& file) {
    if (!scanned_) {
        Scan();  // finds the file too
    } else {
        std::error_code error;
        const std::uintmax_t bytes = fs::file_size(file, error);
        // A file whose size cannot be read is left out of both the list and the total, so the two
        // stay in step.
        if (error) return;
        entries_.push_back({fs::file_time_type::clock::now(), bytes, file});
        total_ += bytes;
    }
    if (total_ > cap_) Shrink();
}

void FolderBudget::Scan() {
    scanned_ = true;
    const auto staleBefore = fs::file_time_type::clock::now() - staleAfter_;
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code status;
        if (!it->is_regular_file(status)) continue;
        const auto used = it->last_write_time(status);
        // One error code serves both reads: if the time cannot be read the size is not asked for,
        // so the first failure survives for the next line to skip the entry.
        const std::uintmax_t bytes = status ? 0 : it->file_size(status);
        if (status) continue;
        if (used < staleBefore) {
            fs::remove(it->path(), status);
            continue;
        }
        entries_.push_back({used, bytes, it->path()});
        total_ += bytes;
    }
}

// Down to nine tenths of the cap, so that the next few additions do not each remove one.
void FolderBudget::Shrink() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    size_t gone = 0;
    // With a cap of 1000 bytes this stops once the total is 900 or less. Dividing before
    // multiplying keeps a huge cap from overflowing.
    for (; gone < entries_.size() && total_ > cap_ / 10 * 9; ++gone) {
        std::error_code ignored;
        fs::remove(entries_[gone].file, ignored);
        total_ -= entries_[gone].bytes;
    }
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(gone));
}

}  // namespace engine
