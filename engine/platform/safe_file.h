// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Files from outside the game (stores, scripts, data) are read with a size bound and only
// when they are plain files, so a FIFO, a device or a directory is an error, never a hang or
// an endless read. Replacing a file goes through a private temporary file in the same folder,
// flushed to the disk before it is renamed over the old one.
class SafeFile {
public:
    enum class Status { Read, Missing, Unreadable, TooLarge };
    struct Contents {
        Status status = Status::Missing;
        std::string text;
        std::string why;  // for every status but Read: what went wrong, without the path
    };

    static Contents Read(const std::filesystem::path& file, size_t maxBytes);
    // Writes `bytes` to a temporary file created exclusively beside `file` (never a fixed
    // name, never through a link), syncs it, renames it over `file` and syncs the folder.
    // Returns false with `error` saying why; the old file is then left as it was.
    static bool Replace(const std::filesystem::path& file, const std::string& bytes, std::string& error);
    // Writes `bytes` to `file` in place (made, or emptied first), every write and the close
    // checked: a full disc is an error, never a short file reported as written. For outputs
    // the player names (a dump, a report, a picture), which may be devices or pipes.
    // Returns false with `error` naming the file and saying why.
    static bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& error);
    // Removes temporary files that writers killed before their rename left beside `file`.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace engine
