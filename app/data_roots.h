// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Where the game's data is, found from the executable's own folder: in a build tree the
// folders listed in its starwrap-data-roots file (the source assets, then the generated
// ones), else an installed game's ../share/starwrap. STARWRAP_ASSETS names a folder searched
// before them (a changed scene, an asset under test), or the data itself when none is found.
class DataRoots {
public:
    static constexpr const char* kListFile = "starwrap-data-roots";
    static constexpr const char* kOverride = "STARWRAP_ASSETS";

    // The asset roots in search order; empty with `error` set when there is no data.
    static std::vector<std::filesystem::path> Find(const std::filesystem::path& executableFolder, std::string& error);
    static std::filesystem::path ExecutableFolder();
};

}  // namespace app
