// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <set>

#include "engine/platform/log.h"
#include "engine/render/font_files.h"

namespace engine {

std::map<std::pair<std::string, int>, TTF_Font*>& FontLibrary::Open() {
    static std::map<std::pair<std::string, int>, TTF_Font*> open;
    return open;
}

TTF_Font* FontLibrary::Get(const std::string& file, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(file, pixelSize);
    auto& open = Open();
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return open[key] = nullptr;
    }
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        static std::set<std::string> warned;
        if (warned.insert(file).second)
            Log::Error(file.empty() ? std::string("no font file to draw text with")
                                    : "cannot open the font file " + file + ": " + TTF_GetError());
    }
    return open[key] = font;
}

void FontLibrary::CloseAll() {
    for (auto& [key, font] : Open())
        if (font) TTF_CloseFont(font);
    Open().clear();
    if (TTF_WasInit()) TTF_Quit();
    ReleaseFontFiles();
}

}  // namespace engine
