// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>

namespace engine {

// The per-user folders of the freedesktop layout: $XDG_DATA_HOME/starwrap (else
// ~/.local/share/starwrap) for what the player keeps, $XDG_CACHE_HOME/starwrap (else
// ~/.cache/starwrap) for what can be made again. Empty when neither variable nor HOME is set.
class UserFolders {
public:
    static std::filesystem::path Data();
    static std::filesystem::path Cache();

    // Where earlier versions kept the player's data: the folder SDL names after the
    // organisation and the game, both "Starwrap", one level too deep.
    static std::filesystem::path EarlierData();
    // Moves every file of `earlier` that `data` lacks into `data` once, then removes what is
    // left of the earlier folders when empty. A file `data` already holds is never replaced.
    // Returns how many files moved; problems are logged, never thrown.
    static int MoveEarlierData(const std::filesystem::path& earlier, const std::filesystem::path& data);
};

}  // namespace engine
