// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/premultiplied_image.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {
// Turns straight-alpha pixels into framed premultiplied texels and measures what they show. Fill,
// Paint and Read share one order: Clear sets the size and zeroes the room, the texels are laid
// inside the frame, and Settle fills the frame and calls FindContent. The measurements hold only
// after Settle, so texels must not change behind it. Silhouette makes its second image through
// Paint, and so gets the same treatment.
uint32_t Premultiplied(const uint8_t* in, bool blueFirst) {
    const unsigned a = in[3];
    // Rounded, so an opaque texel keeps its colour and a clear one becomes zero.
    auto times = [a](unsigned c) { return (c * a + 127) / 255; };
    // Only red and blue trade places: with blueFirst red goes to byte 2 and blue to byte 2 - 2 =
    // 0. A channel of 101 at alpha 128 becomes (12928 + 127) / 255 = 51.
    const int red = blueFirst ? 2 : 0;
    uint8_t out[4] = {0, static_cast<uint8_t>(times(in[1])), 0, static_cast<uint8_t>(a)};
    out[red] = static_cast<uint8_t>(times(in[0])), out[2 - red] = static_cast<uint8_t>(times(in[2]));
    uint32_t packed;
    std::memcpy(&packed, out, 4);
    return packed;
}
}  // namespace

PremultipliedImage::PremultipliedImage(const SDL_Surface& image, bool blueFirst) {
    SDL_Surface* converted = nullptr;
    // RGBA32 means red, green, blue, alpha in memory order on any machine, which is how
    // Premultiplied reads its bytes.
    if (image.format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&image), SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) return;  // out of memory: an empty image, which draws nothing
    }
    const SDL_Surface& rgba = converted ? *converted : image;
    if (rgba.w > 0 && rgba.h > 0) Fill(rgba, blueFirst);
    SDL_FreeSurface(converted);
}

void PremultipliedImage::Clear(int width, int height) {
    width_ = std::max(width, 0), height_ = std::max(height, 0);
    // One empty side empties both, so a test of width_ alone tells an empty image.
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    // Two more rows and columns for the frame: a 3 by 2 image takes 5 * 4 = 20 texels. Assigning
    // also wipes old texels while keeping the vector's capacity.
    texels_.assign(width_ ? static_cast<size_t>(stride()) * (height_ + 2) : 0, 0);
}

void PremultipliedImage::PremultiplyInPlace(bool blueFirst) {
    for (int y = 1; y <= height_; ++y)
        for (uint32_t *texel = texels_.data() + y * stride() + 1, *end = texel + width_; texel < end; ++texel) {
            // Copied out first, since the result overwrites the same four bytes.
            uint8_t straight[4];
            std::memcpy(straight, texel, 4);
            *texel = Premultiplied(straight, blueFirst);
        }
}

void PremultipliedImage::Fill(const SDL_Surface& rgba, bool blueFirst) {
    Clear(rgba.w, rgba.h);
    for (int y = 0; y < height_; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba.pixels) + static_cast<ptrdiff_t>(y) * rgba.pitch;
        uint32_t* out = texels_.data() + (y + 1) * stride();
        for (int x = 0; x < width_; ++x) out[x + 1] = Premultiplied(row + x * 4, blueFirst);
    }
    Settle();
}

void PremultipliedImage::Settle() {
    if (width_ == 0) {
        faintBorder_ = opaque_ = false;
        content_ = {};
        return;
    }
    for (int y = 1; y <= height_; ++y) {
        // The side columns come before the top and bottom rows, which are copied below at full
        // stride; that way each corner of the frame gets the image's own corner texel.
        uint32_t* out = texels_.data() + y * stride();
        out[0] = out[1], out[width_ + 1] = out[width_];
    }
    // The frame's columns hold copies of the ring's, so the ring is faint when they are.
    auto faint = [](uint32_t texel) { return texel >> 24 <= 8; };
    const uint32_t *first = texels_.data() + stride(), *last = texels_.data() + height_ * stride();
    faintBorder_ = std::all_of(first, first + stride(), faint) && std::all_of(last, last + stride(), faint);
    for (int y = 1; y <= height_; ++y)
        faintBorder_ = faintBorder_ && faint(texels_[y * stride()]) && faint(texels_[y * stride() + width_ + 1]);
    std::memcpy(texels_.data(), texels_.data() + stride(), stride() * sizeof(uint32_t));
    std::memcpy(texels_.data() + (height_ + 1) * stride(), texels_.data() + height_ * stride(),
                stride() * sizeof(uint32_t));
    FindContent();
}

PremultipliedImage PremultipliedImage::Silhouette() const {
    PremultipliedImage white;
    // The lambda reads this image and writes the new one. Its stride parameter hides the method,
    // hence this->stride().
    white.Paint(width_, height_, [this](uint32_t* texels, int stride) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                uint8_t texel[4];
                std::memcpy(texel, &texels_[(y + 1) * this->stride() + x + 1], 4);
                // White premultiplied by alpha is alpha in each channel, so the order of red and
                // blue makes no difference.
                texel[0] = texel[1] = texel[2] = texel[3];
                std::memcpy(&texels[y * stride + x], texel, 4);
            }
    });
    return white;
}

void PremultipliedImage::FindContent() {
    // Each bound starts beyond its possible values, so the first visible texel replaces them all.
    // In a 3 by 2 image x - y is at least -1, and differenceHigh starts at -2.
    Content c{width_, -1, height_, -1, width_ + height_, -1, width_, -height_};
    opaque_ = true;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint32_t texel = texels_[(y + 1) * stride() + x + 1];
            // Tested before clear texels are skipped, so a single clear one makes the image not
            // opaque. The shift takes alpha as the top byte of the packed texel.
            opaque_ = opaque_ && texel >> 24 == 0xFF;
            if (texel == 0) continue;
            c.left = std::min(c.left, x), c.right = std::max(c.right, x);
            c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
            c.sumLow = std::min(c.sumLow, x + y), c.sumHigh = std::max(c.sumHigh, x + y);
            c.differenceLow = std::min(c.differenceLow, x - y), c.differenceHigh = std::max(c.differenceHigh, x - y);
        }
    // With no visible texel right is still -1, below left, and the default empty bounds replace
    // the starting values.
    content_ = c.right < c.left ? Content{} : c;
}

}  // namespace engine
