// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/text_image.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/render/font_family.h"
#include "engine/render/font_library.h"

namespace engine {
namespace {
// Calls `visit(line, index)` with each line of a text as a C string ('\n' ends a line, so a
// text ending in one has an empty last line) and returns how many there are. The kept copy
// only grows, so measuring a text, as a score message does each time it changes, allocates
// nothing once the longest line has been seen.
template <class F>
size_t ForEachLine(const std::string& text, F&& visit) {
    static std::string line;
    size_t index = 0, start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos && start == 0) {
            visit(text.c_str(), index);
            return 1;
        }
        line.assign(text, start, end == std::string::npos ? std::string::npos : end - start);
        visit(line.c_str(), index++);
        if (end == std::string::npos) return index;
        start = end + 1;
    }
}
}  // namespace

TextImage::~TextImage() {
    if (image_.surface) SDL_FreeSurface(image_.surface);
}

Vec2 TextImage::Measure(const std::string& text, const FontFamily* family, int pixelSize) {
    TTF_Font* font = FontLibrary::Get(FontFileOf(family), pixelSize);
    if (!font) return {};
    if (const Vec2* kept = FontLibrary::MeasuredSize(font, text)) return *kept;
    const Vec2 size = MeasureAnew(text, font);
    FontLibrary::KeepMeasuredSize(font, text, size);
    return size;
}

Vec2 TextImage::MeasureAnew(const std::string& text, TTF_Font* font) {
    int widest = 0;
    const size_t lines = ForEachLine(text, [&](const char* line, size_t) {
        int w = 0, h = 0;
        if (*line) TTF_SizeUTF8(font, line, &w, &h);
        widest = std::max(widest, w);
    });
    return {static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines))};
}

void TextImage::Prepare(const FontFamily* family, int pixelSize) {
    static const std::string kScoreLetters = "0123456789+-%: Ag";
    Measure(kScoreLetters, family, pixelSize);
}

bool TextImage::Update(const std::string& text, const FontFamily* family, int pixelSize, Align align) {
    if (text == text_ && family == font_ && pixelSize == pixelSize_ && align == align_ && image_.surface) return true;
    text_ = text, font_ = family, pixelSize_ = pixelSize, align_ = align;
    if (image_.surface) SDL_FreeSurface(image_.surface);
    image_ = {};
    size_ = {};
    below_ = 0;
    TTF_Font* font = FontLibrary::Get(FontFileOf(family), pixelSize);
    if (!font || text.empty()) return false;
    Vec2 need = Measure(text, family, pixelSize);
    const int skip = TTF_FontLineSkip(font);
    // A rendered line can be taller than the skip between lines (descenders and underscores
    // of small sizes reach a pixel further): the image keeps those pixels below its box.
    std::vector<SDL_Surface*>& rendered = rendered_;
    rendered.clear();
    int height = static_cast<int>(need.y);
    ForEachLine(text, [&](const char* line, size_t i) {
        rendered.push_back(*line ? TTF_RenderUTF8_Blended(font, line, SDL_Color{255, 255, 255, 255}) : nullptr);
        if (rendered[i]) height = std::max(height, static_cast<int>(i) * skip + rendered[i]->h);
    });
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(need.x)), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        for (SDL_Surface* line : rendered) SDL_FreeSurface(line);
        return false;
    }
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        int x = align == Align::Left ? 0 : (align == Align::Center ? (canvas->w - line->w) / 2 : canvas->w - line->w);
        SDL_Rect at{x, static_cast<int>(i) * skip, line->w, line->h};
        // Blended, so a line's descenders survive the next line laid over their last row.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, canvas, &at);
        SDL_FreeSurface(line);
    }
    image_ = {canvas, RuntimeImage::NextId()};
    size_ = {static_cast<float>(canvas->w), static_cast<float>(canvas->h)};
    below_ = static_cast<float>(std::max(0, height - static_cast<int>(need.y)));
    return true;
}

}  // namespace engine
