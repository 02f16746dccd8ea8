// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <set>

#include "engine/platform/log.h"
#include "engine/render/font_files.h"

namespace engine {

// Opens fonts on demand, keeps them for the whole process, and remembers a limited number of
// measured text sizes beside them. Both stores are function statics shared by all callers, and
// CloseAll empties them together.
std::map<std::string, std::map<int, TTF_Font*>, std::less<>>& FontLibrary::Open() {
    static std::map<std::string, std::map<int, TTF_Font*>, std::less<>> open;
    return open;
}

TTF_Font* FontLibrary::Get(const std::string& file, int pixelSize) {
    // Clamped before the look-up, so requests for 600 and 900 pixels share the one font opened at
    // 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& open = Open();
    if (auto sizes = open.find(file); sizes != open.end())
        if (auto it = sizes->second.find(pixelSize); it != sizes->second.end()) return it->second;
    // The slot is made before opening, so a failure is remembered as null and the same file and
    // size are not tried again.
    auto& slot = open[file][pixelSize];
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return slot = nullptr;
    }
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        static std::set<std::string> warned;
        // Each size of a bad file fails separately; the set keeps the log to one line per file.
        if (warned.insert(file).second)
            Log::Error(file.empty() ? std::string("no font file to draw text with")
                                    : "cannot open the font file " + file + ": " + TTF_GetError());
    }
    return slot = font;
}

std::vector<FontLibrary::Measured>& FontLibrary::KeptSizes() {
    static std::vector<Measured> kept;
    return kept;
}

const Vec2* FontLibrary::MeasuredSize(TTF_Font* font, const std::string& text) {
    for (const Measured& m : KeptSizes())
        if (m.font == font && m.text == text) return &m.size;
    return nullptr;
}

void FontLibrary::KeepMeasuredSize(TTF_Font* font, const std::string& text, Vec2 size) {
    constexpr size_t kKept = 256;
    static size_t next = 0;
    std::vector<Measured>& kept = KeptSizes();
    // Reserving the full count up front means the entries never move as the list fills.
    if (kept.capacity() < kKept) kept.reserve(kKept);
    Measured* entry = nullptr;
    if (kept.size() < kKept) {
        entry = &kept.emplace_back();
    } else {
        entry = &kept[next];
        // Once 256 entries are kept, the index walks round them, overwriting the oldest first and
        // going from 255 back to 0.
        next = (next + 1) % kKept;
    }
    entry->font = font, entry->size = size;
    entry->text.assign(text);
}

void FontLibrary::CloseAll() {
    // Sizes are keyed by font pointer, so they go with the fonts: a font opened later could get
    // the same address.
    KeptSizes().clear();
    for (auto& [file, sizes] : Open())
        for (auto& [size, font] : sizes)
            if (font) TTF_CloseFont(font);
    Open().clear();
    // Fonts have to be closed before the library that owns them shuts down.
    if (TTF_WasInit()) TTF_Quit();
    ReleaseFontFiles();
}

}  // namespace engine
