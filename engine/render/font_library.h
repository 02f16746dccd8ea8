// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts by file and pixel size; each is opened once.
class FontLibrary {
public:
    // Null (logged once per file) when the font cannot be opened.
    static TTF_Font* Get(const std::string& file, int pixelSize);
    static void CloseAll();

    // The size a text was measured at in an open font, or null. Laying a text out takes the
    // font renderer's memory each time, and a points message shows the same few texts again
    // and again, so sizes are kept; the oldest make room for new ones, reusing their room.
    static const Vec2* MeasuredSize(TTF_Font* font, const std::string& text);
    static void KeepMeasuredSize(TTF_Font* font, const std::string& text, Vec2 size);

private:
    struct Measured {
        TTF_Font* font = nullptr;
        std::string text;
        Vec2 size;
    };
    static std::vector<Measured>& KeptSizes();

    // By file, then size: a look-up copies no file name.
    static std::map<std::string, std::map<int, TTF_Font*>, std::less<>>& Open();
};

}  // namespace engine
