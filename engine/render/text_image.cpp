// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/text_image.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/render/font_family.h"
#include "engine/render/font_library.h"

namespace engine {
namespace {
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty() || (!text.empty() && text.back() == '\n')) lines.emplace_back();
    return lines;
}
}  // namespace

TextImage::~TextImage() {
    if (image_.surface) SDL_FreeSurface(image_.surface);
}

Vec2 TextImage::Measure(const std::string& text, const FontFamily* family, int pixelSize) {
    TTF_Font* font = FontLibrary::Get(FontFileOf(family), pixelSize);
    if (!font) return {};
    auto lines = Lines(text);
    int widest = 0;
    for (auto& line : lines) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
    }
    return {static_cast<float>(widest), static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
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
    auto lines = Lines(text);
    Vec2 need = Measure(text, family, pixelSize);
    const int skip = TTF_FontLineSkip(font);
    // A rendered line can be taller than the skip between lines (descenders and underscores
    // of small sizes reach a pixel further): the image keeps those pixels below its box.
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int height = static_cast<int>(need.y);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered[i]) height = std::max(height, static_cast<int>(i) * skip + rendered[i]->h);
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(need.x)), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        for (SDL_Surface* line : rendered) SDL_FreeSurface(line);
        return false;
    }
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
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
