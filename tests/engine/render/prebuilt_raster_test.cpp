// SPDX-License-Identifier: GPL-3.0-or-later
// Rasters made when the game is built: read where the cache lacks an entry, the same pixels as
// a raster made on the spot, and never shown for a file they were not made from.
#include "engine/render/prebuilt_raster.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/premultiplied_image.h"
#include "engine/render/raster_cache.h"
#include "tests/support/same_pixels.h"
#include "tests/support/temp_assets.h"

namespace {

using testing_support::SamePixels;

namespace fs = std::filesystem;
using engine::PrebuiltRaster;
using engine::RasterCache;

const std::string kArt =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><circle cx="20" cy="15" r="11" fill="#fc0" )"
    R"(fill-opacity="0.6"/><rect x="3" y="4" width="9" height="7" fill="#26f"/></svg>)";

class PrebuiltRasterTest : public ::testing::Test {
protected:
    PrebuiltRasterTest() { setenv("XDG_CACHE_HOME", (scratch.root() / "cache").c_str(), 1); }
    ~PrebuiltRasterTest() override { unsetenv("XDG_CACHE_HOME"); }

    // The build's rasters of kArt at `scale`, as the asset build writes them.
    fs::path Build(float scale) {
        fs::create_directories(stem.parent_path());
        SDL_Surface* made = RasterCache::Rasterise(kArt, scale);
        std::string error;
        const fs::path file = RasterCache::PrebuiltFile(stem, scale);
        EXPECT_TRUE(PrebuiltRaster::Write(file, kArt, *made, error)) << error;
        SDL_FreeSurface(made);
        return file;
    }
    bool CacheEmpty() const {
        std::error_code missing;
        return fs::is_empty(scratch.root() / "cache" / "starwrap" / "sprites", missing) || missing;
    }

    testing_support::TempAssets scratch;
    fs::path stem = scratch.root() / "rasters" / "art";
};

TEST_F(PrebuiltRasterTest, ACacheWithoutTheEntryReadsTheBuiltRasterAndRasterisesNothing) {
    for (const float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        Build(scale);
        SDL_Surface* made = RasterCache::Rasterise(kArt, scale);
        const std::uint64_t before = RasterCache::PixelsRasterisedHere();
        EXPECT_TRUE(RasterCache::Holds(kArt, scale, stem));
        SDL_Surface* read = RasterCache::Load(kArt, scale, stem);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(RasterCache::PixelsRasterisedHere(), before);
        EXPECT_TRUE(SamePixels(*read, *made));
        EXPECT_TRUE(CacheEmpty()) << "not copied into the cache";

        // The premultiplied copy read straight from the file is the one made from the pixels.
        for (const bool blueFirst : {false, true}) {
            engine::PremultipliedImage direct;
            ASSERT_TRUE(RasterCache::ReadPremultiplied(kArt, scale, blueFirst, direct, stem));
            const engine::PremultipliedImage fromPixels(*made, blueFirst);
            ASSERT_EQ(direct.width(), fromPixels.width());
            EXPECT_EQ(std::memcmp(direct.framed(), fromPixels.framed(),
                                  sizeof(uint32_t) * static_cast<size_t>(direct.stride()) * (direct.height() + 2)),
                      0);
        }
        EXPECT_EQ(RasterCache::PixelsRasterisedHere(), before);
        SDL_FreeSurface(read);
        SDL_FreeSurface(made);
    }
}

// Whether a raster covers what lies below is told before its texels are read.
TEST_F(PrebuiltRasterTest, TheFileTellsWhetherEveryTexelIsOpaque) {
    const std::string opaque =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30" fill="#123"/></svg>)";
    for (const auto& [svg, covers] : {std::pair{kArt, false}, std::pair{opaque, true}}) {
        SDL_Surface* made = RasterCache::Rasterise(svg, 1);
        std::string error;
        const fs::path file = scratch.root() / "opaque.raster.zst";
        ASSERT_TRUE(PrebuiltRaster::Write(file, svg, *made, error)) << error;
        SDL_FreeSurface(made);
        PrebuiltRaster built;
        ASSERT_TRUE(built.Open(file, svg));
        EXPECT_EQ(built.opaque(), covers) << svg;
    }
}

// An edited sprite (other contents under the same name), a damaged file or one cut short is
// never shown: the sprite is rasterised as if there were none.
TEST_F(PrebuiltRasterTest, AFileMadeFromOtherContentsOrDamagedIsPassedOver) {
    const fs::path file = Build(1);
    std::string edited = kArt;
    edited.replace(edited.find("#fc0"), 4, "#f0c");
    EXPECT_FALSE(RasterCache::Holds(edited, 1, stem));
    SDL_Surface* fresh = RasterCache::Load(edited, 1, stem);
    SDL_Surface* made = RasterCache::Rasterise(edited, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(SamePixels(*fresh, *made));
    SDL_FreeSurface(fresh);
    SDL_FreeSurface(made);

    std::ifstream in(file, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::string flipped = whole;
    flipped[flipped.size() - 9] ^= 0x20;
    const std::string damages[] = {whole.substr(0, whole.size() - 5), flipped, whole + "x"};
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(damaged.size());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        PrebuiltRaster built;
        ASSERT_TRUE(built.Open(file, kArt)) << "the header is whole";
        std::string rows(static_cast<size_t>(built.width()) * built.height() * 4, '\0');
        EXPECT_FALSE(built.ReadRows(reinterpret_cast<std::uint8_t*>(rows.data()), built.width() * 4));
        fs::remove_all(scratch.root() / "cache");
        const std::uint64_t before = RasterCache::PixelsRasterisedHere();
        SDL_Surface* mended = RasterCache::Load(kArt, 1, stem);
        ASSERT_NE(mended, nullptr);
        EXPECT_GT(RasterCache::PixelsRasterisedHere(), before) << "rasterised";
        SDL_FreeSurface(mended);
    }
}

}  // namespace
