// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <cstring>

namespace testing_support {

// Two 32-bit images of one size with every texel alike, whatever their pitches.
inline bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        4 * static_cast<size_t>(a.w)) != 0)
            return false;
    return true;
}

}  // namespace testing_support
