// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/painter.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class FontFamily;
}

namespace engine {

// A text rasterised in white (tinted when drawn), remade only when its text, font or size
// changes; a null font is the default family. Several lines are separated by '\n'.
class TextImage {
public:
    enum class Align { Left, Center, Right };

    TextImage() = default;
    ~TextImage();
    TextImage(const TextImage&) = delete;
    // What it holds is made from what it was last asked to show and remade when that
    // changes, so it is right for any owner: assigning keeps it, and a renewed text keeps
    // its last life's image until its text differs.
    TextImage& operator=(const TextImage&) { return *this; }

    // Returns false when nothing can be drawn (empty text, no font).
    bool Update(const std::string& text, const FontFamily* font, int pixelSize, Align align);
    const RuntimeImage& image() const { return image_; }
    // Pixel size of the rasterised text.
    Vec2 size() const { return size_; }
    // Pixels of the image below the text's measured box (Measure's size): descenders that
    // reach past the last line's skip. Place the box, then let the image hang this far below.
    float below() const { return below_; }

    // The size the text needs at a pixel size, from the font's own metrics; a text measured
    // before is not laid out again.
    static Vec2 Measure(const std::string& text, const FontFamily* font, int pixelSize);
    // Opens the font at a pixel size and measures the letters of scores and points, at load,
    // so that a text changing in play opens and measures nothing for the first time.
    static void Prepare(const FontFamily* font, int pixelSize);

private:
    static Vec2 MeasureAnew(const std::string& text, TTF_Font* font);

    RuntimeImage image_;
    Vec2 size_;
    float below_ = 0;
    std::string text_;
    const FontFamily* font_ = nullptr;
    int pixelSize_ = 0;
    Align align_ = Align::Left;
    std::vector<SDL_Surface*> rendered_;  // each line's rasterised letters, kept for its room
};

}  // namespace engine
