// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/font_files.h"

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace engine {
namespace {
// Finds a family's font file by listing fontconfig's matching fonts and picking one by style name.
// Listing returns only fonts that match the pattern, without the substitution a best-match query
// would make.
bool IsRegular(std::string_view style) { return style == "Regular" || style == "Book" || style == "Roman"; }
}  // namespace

std::string FindFontFile(const std::string& family) {
    if (family.empty() || !FcInit()) return {};
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* properties = FcObjectSetBuild(FC_FILE, FC_STYLE, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, properties)) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* path = nullptr;
            FcChar8* style = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
            bool regular = FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style) == FcResultMatch &&
                           IsRegular(reinterpret_cast<const char*>(style));
            // The first file is a fallback that only a regular face replaces: Bold, Italic, Book
            // gives Book, and Bold, Italic gives Bold. The path belongs to the font set, so it is
            // copied before the set is destroyed.
            if (file.empty() || regular) file = reinterpret_cast<const char*>(path);
            if (regular) break;
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return file;
}

void ReleaseFontFiles() { FcFini(); }

}  // namespace engine
