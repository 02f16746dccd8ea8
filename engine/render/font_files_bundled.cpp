// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/font_files.h"

#include <filesystem>
#include <system_error>

namespace engine {

// The web build bundles each family's regular face as STARWRAP_FONTS/<family>.ttf or .otf.
std::string FindFontFile(const std::string& family) {
    if (family.empty() || family.find('/') != std::string::npos) return {};
    std::error_code error;
    for (const char* extension : {".ttf", ".otf"}) {
        std::filesystem::path file = std::filesystem::path(STARWRAP_FONTS) / (family + extension);
        if (std::filesystem::is_regular_file(file, error)) return file.string();
    }
    return {};
}

void ReleaseFontFiles() {}

}  // namespace engine
