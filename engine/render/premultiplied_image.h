// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// An image as the software rasteriser reads it: colour premultiplied by alpha (so filtering
// between texels needs no per-texel work, and a clear texel is all zero) and framed by a copy
// of its edge texels (so filtering at the border reads no texel outside the image). Made once
// per image, never while drawing.
class PremultipliedImage {
public:
    // Where the image is not clear, as the bounds of x, y, x + y and x - y over its texels that
    // are not (x, y the texel's column and row from the top): an octagon about round sprites,
    // so that drawing can skip their clear corners. Empty (right < left) when nothing shows.
    struct Content {
        int left = 0, right = -1, top = 0, bottom = -1;  // inclusive
        int sumLow = 0, sumHigh = -1, differenceLow = 0, differenceHigh = -1;
    };

    // From an image with straight alpha, in any format SDL converts; its texels in the order
    // red, green, blue, alpha, or with `blueFirst` blue, green, red, alpha (a window's own).
    explicit PremultipliedImage(const SDL_Surface& image, bool blueFirst = false);
    PremultipliedImage() = default;  // empty: draws nothing
    // Made clear at this size, then painted in place by `paint(texels, stride)`, which lays
    // premultiplied texels from the top-left one on, rows `stride` apart. Painting again keeps
    // the room: only a new size allocates.
    template <class Fn>
    void Paint(int width, int height, Fn&& paint) {
        Clear(width, height);
        if (width_ > 0) paint(texels_.data() + stride() + 1, stride());
        Settle();
    }
    // The same, `read(texels, stride)` laying straight-alpha RGBA texels, premultiplied (and
    // put in the order asked for) in place: an image read with no copy beside it. Empty when
    // `read` fails.
    template <class Fn>
    bool Read(int width, int height, bool blueFirst, Fn&& read) {
        Clear(width, height);
        const bool ok = width_ > 0 && read(texels_.data() + stride() + 1, stride());
        if (ok) PremultiplyInPlace(blueFirst);
        else Clear(0, 0);
        Settle();
        return ok;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // The framed image, rows from the top: texel x, y of the image is framed()[(y + 1) * stride() + x + 1].
    const uint32_t* framed() const { return texels_.data(); }
    int stride() const { return width_ + 2; }
    // Its outermost ring of texels is clear or nearly (alpha at most 8 of 255), as a sprite's
    // margin is: filtering then fades its outline by itself.
    bool faintBorder() const { return faintBorder_; }
    const Content& content() const { return content_; }
    bool clear() const { return content_.right < content_.left; }
    // Every texel fully opaque: laid upright at its own size it is a copy of rows.
    bool opaque() const { return opaque_; }
    // The same shape in opaque white, as made from the image's silhouette: each texel its alpha
    // in every channel.
    PremultipliedImage Silhouette() const;

private:
    void Fill(const SDL_Surface& rgba, bool blueFirst);
    void Clear(int width, int height);
    void PremultiplyInPlace(bool blueFirst);
    // Copies the edge texels into the frame round them, then finds the content.
    void Settle();
    void FindContent();

    std::vector<uint32_t> texels_;
    int width_ = 0, height_ = 0;
    bool faintBorder_ = false;
    bool opaque_ = false;
    Content content_;
};

}  // namespace engine
