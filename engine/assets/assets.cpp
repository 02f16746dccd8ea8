// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/assets/assets.h"

#include <algorithm>
#include <set>

namespace engine {

Assets::Assets(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

bool Assets::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return false;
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
            auto path = root / subfolder / (name + ext);
            if (std::filesystem::is_regular_file(path, ec)) return path;
        }
    return std::nullopt;
}

std::vector<std::string> Assets::List(const std::string& subfolder, std::initializer_list<const char*> extensions) const {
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
