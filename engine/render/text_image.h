// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/math/vec2.h"
#include "engine/render/painter.h"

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
    TextImage& operator=(const TextImage&) = delete;

    // Returns false when nothing can be drawn (empty text, no font).
    bool Update(const std::string& text, const FontFamily* font, int pixelSize, Align align);
    const RuntimeImage& image() const { return image_; }
    // Pixel size of the rasterised text.
    Vec2 size() const { return size_; }
    // Pixels of the image below the text's measured box (Measure's size): descenders that
    // reach past the last line's skip. Place the box, then let the image hang this far below.
    float below() const { return below_; }

    // The size the text needs at a pixel size, from the font's own metrics.
    static Vec2 Measure(const std::string& text, const FontFamily* font, int pixelSize);

private:
    RuntimeImage image_;
    Vec2 size_;
    float below_ = 0;
    std::string text_;
    const FontFamily* font_ = nullptr;
    int pixelSize_ = 0;
    Align align_ = Align::Left;
};

}  // namespace engine
