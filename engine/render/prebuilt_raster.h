// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// A raster of one of the game's SVG sprites made when the game was built, at a scale a window
// or a phone's page starts at, installed with the built assets (rasters/NAME-x150.raster.zst):
// a start whose raster cache lacks a sprite reads it here rather than rasterising it. The file
// names the contents of the SVG it was made from, so an edited sprite is rasterised afresh and
// never shown stale. Its texels are the cache's (straight-alpha RGBA rows), compressed with
// zstd; a build without the library (the page) finds none.
class PrebuiltRaster {
public:
    PrebuiltRaster();
    ~PrebuiltRaster();
    PrebuiltRaster(const PrebuiltRaster&) = delete;
    PrebuiltRaster& operator=(const PrebuiltRaster&) = delete;

    // Whether a build of the game reads them.
    static bool Supported();
    // Writes the raster of `svg` (the asset build's); false with the reason.
    static bool Write(const std::filesystem::path& file, const std::string& svg, const SDL_Surface& image,
                      std::string& error);

    // Opens `file` when it holds the raster of exactly this `svg`; its texels are then read once.
    bool Open(const std::filesystem::path& file, const std::string& svg);
    int width() const { return width_; }
    int height() const { return height_; }
    // Every texel fully opaque (a backdrop), told before the texels are read.
    bool opaque() const { return opaque_; }
    // Every texel, into rows `pitch` bytes apart; false for a damaged or cut-off file.
    bool ReadRows(std::uint8_t* rows, std::ptrdiff_t pitch);

private:
    struct Opened;  // the file, read up to its texels
    std::unique_ptr<Opened> opened_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
};

}  // namespace engine
