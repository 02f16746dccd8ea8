#include "engine/render/font_family.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <string_view>

namespace engine {
namespace {
bool IsRegular(std::string_view style) { return style == "Regular" || style == "Book" || style == "Roman"; }

std::string FindFile(const std::string& family) {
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
            if (file.empty() || regular) file = reinterpret_cast<const char*>(path);
            if (regular) break;
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return file;
}
}  // namespace

const std::string& FontFamily::FileOf(const std::string& family) {
    static std::map<std::string, std::string> files;
    auto it = files.find(family);
    if (it == files.end()) it = files.emplace(family, FindFile(family)).first;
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
