// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

// mkdtemp overwrites the six X's in place, so the name must sit in a writable string, and only
// after success does it hold the folder's real path.
PrivateFolder::PrivateFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "starwrap-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private folder in " + base.string() +
                                 " (the system's temporary folder): " + std::strerror(errno));
    path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    // A failed removal lands in ec and is dropped, because an exception leaving a destructor would
    // end the program.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
