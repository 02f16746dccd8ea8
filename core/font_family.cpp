/*
 * Asks fontconfig whether a family is installed, and returns an asset for it or null with an
 * error.
 */
#include "core/font_family.h"

#include <fontconfig/fontconfig.h>

namespace Kite {

std::unique_ptr<FontFamily> FontFamily::Load(engine::Assets&, const std::string& name, std::string& error) {
    bool found = false;
    // An empty name or a failed start of fontconfig ends as not found.
    if (!name.empty() && FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
        // Listing returns only fonts that fit the pattern, with no substitute. The caller owns the
        // result, so it is destroyed here.
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, properties)) {
            found = fonts->nfont > 0;
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(properties);
        FcPatternDestroy(pattern);
    }
    if (!found) {
        error = "no font family \"" + name + "\" is installed";
        return nullptr;
    }
    return std::make_unique<FontFamily>();
}

}  // namespace Kite
