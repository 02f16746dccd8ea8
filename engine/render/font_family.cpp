// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/font_family.h"

#include <map>

#include "engine/render/font_files.h"

namespace engine {

// Turns family names into font file paths. Both Load and FontFileOf go through this one cached
// look-up, Load reporting an empty path as an error.
const std::string& FontFamily::FileOf(const std::string& family) {
    static std::map<std::string, std::string> files;
    auto it = files.find(family);
    // An empty result is stored too, so a family that is not installed is searched for once.
    // References handed out stay valid, since map entries do not move.
    if (it == files.end()) it = files.emplace(family, FindFontFile(family)).first;
    return it->second;
}

std::unique_ptr<FontFamily> FontFamily::Load(Assets&, const std::string& name, std::string& error) {
    const std::string& file = FileOf(name);
    if (file.empty()) {
        error = "no font family \"" + name + "\" is installed";
        return nullptr;
    }
    auto font = std::make_unique<FontFamily>();
    font->file_ = file;
    return font;
}

const std::string& FontFileOf(const FontFamily* font) {
    return font ? font->file() : FontFamily::FileOf(FontFamily::kDefaultFamily);
}

}  // namespace engine
