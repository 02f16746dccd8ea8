// SPDX-License-Identifier: GPL-3.0-or-later
// The asset build's rasteriser: writes the rasters of one SVG sprite at the scales a start
// uses, as the game would make them (PrebuiltRaster), so a start with an empty cache reads
// them instead. Usage: starwrap_rasters SVG OUT_STEM SCALE... (writes OUT_STEM-x150.raster.zst
// and the like, each scale lowered as the game lowers it for a raster too large).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/safe_file.h"
#include "engine/render/image_header.h"
#include "engine/render/prebuilt_raster.h"
#include "engine/render/raster_cache.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG OUT_STEM SCALE...\n", argv[0]);
        return 2;
    }
    const std::string svgFile = argv[1];
    const auto contents = engine::SafeFile::Read(svgFile, engine::ImageHeader::kMaxFileBytes);
    if (contents.status != engine::SafeFile::Status::Read) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", svgFile.c_str(), contents.why.c_str());
        return 1;
    }
    if (const std::string refused = engine::ImageHeader::Check(contents.text); !refused.empty()) {
        std::fprintf(stderr, "%s: %s\n", svgFile.c_str(), refused.c_str());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        char* end = nullptr;
        const float wanted = std::strtof(argv[i], &end);
        if (end == argv[i] || *end || !(wanted > 0)) {
            std::fprintf(stderr, "%s: not a raster scale\n", argv[i]);
            return 2;
        }
        const float scale = engine::ImageHeader::FittingScale(contents.text, wanted);
        SDL_Surface* image = engine::RasterCache::Rasterise(contents.text, scale);
        if (!image) {
            std::fprintf(stderr, "%s: cannot be rasterised at %g times its size\n", svgFile.c_str(), scale);
            return 1;
        }
        std::string error;
        const bool written = engine::PrebuiltRaster::Write(engine::RasterCache::PrebuiltFile(argv[2], scale),
                                                           contents.text, *image, error);
        SDL_FreeSurface(image);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", svgFile.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
