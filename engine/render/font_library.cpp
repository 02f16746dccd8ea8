#include "engine/render/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>

#include "engine/platform/log.h"

namespace engine {

std::map<std::pair<std::string, int>, TTF_Font*>& FontLibrary::Open() {
    static std::map<std::pair<std::string, int>, TTF_Font*> open;
    return open;
}

std::string FontLibrary::FileFor(const std::string& family) {
    static std::map<std::string, std::string> resolved;
    if (auto it = resolved.find(family); it != resolved.end()) return it->second;
    std::string file;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return resolved[family] = file;
}

TTF_Font* FontLibrary::Get(const std::string& family, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(family, pixelSize);
    auto& open = Open();
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return open[key] = nullptr;
    }
    std::string file = FileFor(family.empty() ? kDefaultFamily : family);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && family != kDefaultFamily) {
        static std::set<std::string> warned;
        if (warned.insert(family).second) Log::Warning("no font for family \"" + family + "\"; using " + kDefaultFamily);
        font = Get(kDefaultFamily, pixelSize);
    } else if (!font) {
        Log::Error("no font could be opened for \"" + family + "\"");
    }
    return open[key] = font;
}

void FontLibrary::CloseAll() {
    // A family that fell back shares the default's font: close each once.
    std::set<TTF_Font*> closed;
    for (auto& [key, font] : Open())
        if (font && closed.insert(font).second) TTF_CloseFont(font);
    Open().clear();
    if (TTF_WasInit()) TTF_Quit();
    FcFini();
}

}  // namespace engine
