// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// A surface saved as a PNG file: encoded in memory, then written with every write and the
// close checked, so a full disc is an error rather than a cut-off picture reported as saved.
class PngFile {
public:
    // False with `error` naming the file and saying why.
    static bool Save(SDL_Surface& image, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
