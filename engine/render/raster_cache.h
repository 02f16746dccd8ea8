// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

class PremultipliedImage;

// Rasterised SVG sprites kept between runs, so a start never rasterises what an earlier one
// did. Keyed by the file's contents (not its name or time) and the scale, so an edited file
// rasterises afresh and a stale image is never shown. Lives in the per-user cache folder
// ($XDG_CACHE_HOME/starwrap, else ~/.cache/starwrap); without one nothing is kept. The folder
// is kept under 160 MB, the least recently used entries going first, and an entry unused
// for thirty days (an earlier release's, another screen size's) is removed.
class RasterCache {
public:
    // The folder of this user's cache; empty when there is none.
    static std::filesystem::path Folder();

    // The image of an SVG file at `scale` times its declared size, from the cache or
    // rasterised (and then stored); an RGBA surface the caller owns, or null when the file is
    // no image (IMG_GetError says why).
    static SDL_Surface* Load(const std::string& svg, float scale = 1);
    // The same image from the cache alone, premultiplied in either order of channels, read
    // into `image` with no surface beside it; false (`image` empty) when it is not there whole.
    static bool ReadPremultiplied(const std::string& svg, float scale, bool blueFirst, PremultipliedImage& image);

private:
    // Keyed by the contents and the scale (in hundredths).
    static std::filesystem::path EntryFor(const std::string& svg, float scale);
    static SDL_Surface* Read(const std::filesystem::path& entry);
    static void Store(const std::filesystem::path& entry, const SDL_Surface& image);
};

}  // namespace engine
