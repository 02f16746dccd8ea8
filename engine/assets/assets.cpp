// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/assets/assets.h"

#include <algorithm>
#include <fstream>

namespace engine {

// Turns asset names into paths under an ordered list of roots, and keeps track of files that are
// to arrive later. Paths that wait are held in lexically normal form, so that the list, the
// lookups and the arrivals meet on the same key. A loader that finds its file still due registers
// a fill with WaitFor, and Arrived runs it.
Assets::Assets(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {
    for (const auto& root : roots_) {
        std::ifstream list(root / "later.txt");
        for (std::string line; std::getline(list, line);)
            if (!line.empty() && line.find("..") == std::string::npos) later_.insert((root / line).lexically_normal());
    }
}

bool Assets::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return false;
    // Slashes and backslashes aren't in the list, so a name stays a single path component. The
    // unsigned char matters: isalnum is undefined for negative values.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.' || c == '(' || c == ')';
    });
}

std::optional<std::filesystem::path> Assets::FindFile(const std::string& subfolder, const std::string& name,
                                                      std::initializer_list<const char*> extensions) const {
    if (!IsSafeName(name)) return std::nullopt;
    std::error_code ec;
    for (auto& root : roots_)
        for (const char* ext : extensions) {
            // Roots are the outer loop: an earlier root wins with any of the extensions, even its
            // last, over a later root with the first.
            auto path = root / subfolder / (name + ext);
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    return std::nullopt;
}

std::optional<std::filesystem::path> Assets::FindLater(const std::string& subfolder, const std::string& name,
                                                       std::initializer_list<const char*> extensions) const {
    if (later_.empty() || !IsSafeName(name)) return std::nullopt;
    std::error_code ec;
    for (auto& root : roots_)
        for (const char* ext : extensions) {
            auto path = (root / subfolder / (name + ext)).lexically_normal();
            // A listed file that is already on disk doesn't count as later, even before Arrived is
            // told of it.
            if (later_.contains(path) && !std::filesystem::exists(path, ec)) return path;
        }
    return std::nullopt;
}

void Assets::WaitFor(const std::filesystem::path& file, std::function<void(const std::filesystem::path&)> fill) {
    // Stored before onWanted_ is called, so a handler that delivers the file at once still finds
    // the fill. Several fills may wait for one file.
    waiting_.emplace(file.lexically_normal(), std::move(fill));
    if (onWanted_) onWanted_(file);
}

void Assets::Arrived(const std::filesystem::path& file) {
    const std::filesystem::path normal = file.lexically_normal();
    later_.erase(normal);
    // Taken out first: a fill may load further assets.
    auto [first, last] = waiting_.equal_range(normal);
    std::vector<std::function<void(const std::filesystem::path&)>> fills;
    for (auto it = first; it != last; ++it) fills.push_back(std::move(it->second));
    waiting_.erase(first, last);
    // Runs after both the listing and the waiting entries are gone; a WaitFor made by a fill for
    // this same file isn't run in this pass.
    for (auto& fill : fills) fill(normal);
}

std::vector<std::string> Assets::List(const std::string& subfolder, std::initializer_list<const char*> extensions) const {
    // The set sorts the names and merges duplicates, so a name found in two roots, or with two
    // extensions, is listed once.
    std::set<std::string> names;
    std::error_code ec;
    for (auto& root : roots_) {
        auto folder = root / subfolder;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            auto ext = entry.path().extension().string();
            for (const char* wanted : extensions)
                if (ext == wanted) names.insert(entry.path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
