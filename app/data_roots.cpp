// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_roots.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

namespace app {

// Builds the ordered list of data folders from the executable's place and the environment; Find
// takes the folder as a parameter, so its caller decides where to look from.
std::filesystem::path DataRoots::ExecutableFolder() {
    // SDL hands over ownership of this string, so it is freed once the path has copied it.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

std::vector<std::filesystem::path> DataRoots::Find(const std::filesystem::path& executableFolder, std::string& error) {
    std::vector<std::filesystem::path> roots;
    // The override goes in first and does not replace the folders found below; an empty variable
    // counts as unset.
    if (const char* overridden = std::getenv(kOverride); overridden && *overridden) roots.emplace_back(overridden);
    // With an error code the checks below report a failed lookup as false instead of throwing.
    std::error_code ec;
    const auto list = executableFolder / kListFile;
    const auto installed = executableFolder / ".." / "share" / "starwrap";
    if (std::filesystem::is_regular_file(list, ec)) {
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) roots.emplace_back(line);
    } else if (std::filesystem::is_directory(installed, ec)) {
        roots.push_back(installed.lexically_normal());
    }
    if (roots.empty())
        error = "no game data: neither " + list.string() + " nor " + installed.lexically_normal().string() +
                " exists; set " + kOverride + " to the data folder";
    return roots;
}

}  // namespace app
