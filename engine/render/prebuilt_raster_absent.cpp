// SPDX-License-Identifier: GPL-3.0-or-later
// The page's: it is built without zstd, and rasterises its sprites.
#include "engine/render/prebuilt_raster.h"

namespace engine {

struct PrebuiltRaster::Opened {};

PrebuiltRaster::PrebuiltRaster() = default;
PrebuiltRaster::~PrebuiltRaster() = default;

bool PrebuiltRaster::Supported() { return false; }

bool PrebuiltRaster::Write(const std::filesystem::path&, const std::string&, const SDL_Surface&, std::string& error) {
    error = "this build has no zstd";
    return false;
}

bool PrebuiltRaster::Open(const std::filesystem::path&, const std::string&) { return false; }

bool PrebuiltRaster::ReadRows(std::uint8_t*, std::ptrdiff_t) { return false; }

}  // namespace engine
