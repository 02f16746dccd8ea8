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
//
// Where the cache lacks an entry, a raster made when the game was built is read instead when
// there is one (`prebuilt`: a root's rasters/NAME, see PrebuiltRaster); it is not copied into
// the cache, since reading it costs about as much as reading an entry.
class RasterCache {
public:
    // The folder of this user's cache; empty when there is none.
    static std::filesystem::path Folder();

    // The image of an SVG file at `scale` times its declared size, from the cache or
    // rasterised (and then stored); an RGBA surface the caller owns, or null when the file is
    // no image (IMG_GetError says why).
    static SDL_Surface* Load(const std::string& svg, float scale = 1, const std::filesystem::path& prebuilt = {});
    // The same image from the cache (or the rasters made with the game) alone, premultiplied in
    // either order of channels, read into `image` with no surface beside it; false (`image`
    // empty) when it is not there whole.
    static bool ReadPremultiplied(const std::string& svg, float scale, bool blueFirst, PremultipliedImage& image,
                                  const std::filesystem::path& prebuilt = {});
    // Whether the cache, or the rasters made with the game, has the file at `scale` (a header
    // read, not the texels).
    static bool Holds(const std::string& svg, float scale, const std::filesystem::path& prebuilt = {});
    // The image made afresh, the cache left alone: safe on any thread. Null when the file is
    // no image.
    static SDL_Surface* Rasterise(const std::string& svg, float scale);
    // Stores an image made by Rasterise, for the next run.
    static void Keep(const std::string& svg, float scale, const SDL_Surface& image);
    // Pixels rasterised from SVG on the calling thread so far, to tell where the work is done.
    static std::uint64_t PixelsRasterisedHere();

    // The hash of a file's contents that names its entries.
    static std::uint64_t ContentHash(const std::string& svg);
    // A raster scale as entries name it, in hundredths.
    static long Hundredths(float scale);
    // The raster made with the game for `stem` (a root's rasters/NAME) at `scale`.
    static std::filesystem::path PrebuiltFile(const std::filesystem::path& stem, float scale);

private:
    // Keyed by the contents and the scale (in hundredths).
    static std::filesystem::path EntryFor(const std::string& svg, float scale);
    static SDL_Surface* Read(const std::filesystem::path& entry);
    static void Store(const std::filesystem::path& entry, const SDL_Surface& image);
};

}  // namespace engine
