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
    // From an image with straight alpha, in any format SDL converts.
    explicit PremultipliedImage(const SDL_Surface& image);
    PremultipliedImage() = default;  // empty: draws nothing

    int width() const { return width_; }
    int height() const { return height_; }
    // The framed image, rows from the top: texel x, y of the image is framed()[(y + 1) * stride() + x + 1].
    const uint32_t* framed() const { return texels_.data(); }
    int stride() const { return width_ + 2; }
    // Its outermost ring of texels is clear or nearly (alpha at most 8 of 255), as a sprite's
    // margin is: filtering then fades its outline by itself.
    bool faintBorder() const { return faintBorder_; }

private:
    void Fill(const SDL_Surface& rgba);

    std::vector<uint32_t> texels_;
    int width_ = 0, height_ = 0;
    bool faintBorder_ = false;
};

}  // namespace engine
