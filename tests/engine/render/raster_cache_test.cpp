// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/raster_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::RasterCache;

std::string Square(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6" fill=")") +
           colour + R"("/></svg>)";
}

// Red, green, blue and alpha of the first pixel.
std::uint32_t FirstPixel(SDL_Surface* image) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, image->pixels, 4);
    return pixel;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_CACHE_HOME");
        if (previous) previous_ = previous;
        hadPrevious_ = previous != nullptr;
        folder_ = fs::temp_directory_path() / ("starwrap_raster_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (hadPrevious_) ::setenv("XDG_CACHE_HOME", previous_.c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
        fs::remove_all(folder_);
    }
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        if (fs::exists(folder_ / "starwrap" / "sprites"))
            for (auto& e : fs::directory_iterator(folder_ / "starwrap" / "sprites")) out.push_back(e.path());
        return out;
    }

    fs::path folder_;
    std::string previous_;
    bool hadPrevious_ = false;
};

TEST_F(RasterCacheTest, AStoredImageComesBackAndEditsOrDamageRasteriseAfresh) {
    SDL_Surface* first = RasterCache::Load(Square("#ff0000"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Entries().size(), 1u);
    const fs::path entry = Entries()[0];

    // From the cache: the same size and pixels, and the entry's time is its last use, which
    // keeps it from being the first to go when the folder is full.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 10);
    fs::last_write_time(entry, longAgo);
    SDL_Surface* again = RasterCache::Load(Square("#ff0000"));
    EXPECT_GT(fs::last_write_time(entry), longAgo + std::chrono::hours(24 * 9));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, 8);
    EXPECT_EQ(again->h, 6);
    EXPECT_EQ(std::memcmp(first->pixels, again->pixels, static_cast<size_t>(first->pitch) * first->h), 0);

    // An entry that says red, with the pixels painted over, proves the cache is read.
    {
        std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16);
        f.write("\x01\x02\x03\x04", 4);
    }
    SDL_Surface* painted = RasterCache::Load(Square("#ff0000"));
    EXPECT_EQ(FirstPixel(painted), 0x04030201u);

    // A different file is another entry, never the red one.
    SDL_Surface* blue = RasterCache::Load(Square("#0000ff"));
    const Uint8* b = static_cast<const Uint8*>(blue->pixels);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[2], 255);
    EXPECT_EQ(Entries().size(), 2u);

    // A cut-off entry is rasterised again and stored whole.
    fs::resize_file(entry, fs::file_size(entry) - 5);
    SDL_Surface* mended = RasterCache::Load(Square("#ff0000"));
    EXPECT_EQ(std::memcmp(first->pixels, mended->pixels, static_cast<size_t>(first->pitch) * first->h), 0);
    EXPECT_EQ(fs::file_size(entry), 16u + 8 * 6 * 4);

    for (SDL_Surface* s : {first, again, painted, blue, mended}) SDL_FreeSurface(s);
}

// For a large screen the same file is rasterised larger, into an entry of its own: the
// painted-over entry at scale 1 is not what scale 2 reads.
TEST_F(RasterCacheTest, EachScaleIsRasterisedAndKeptApart) {
    SDL_Surface* small = RasterCache::Load(Square("#ff0000"));
    {
        std::fstream f(Entries()[0], std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16);
        f.write("\x01\x02\x03\x04", 4);
    }
    SDL_Surface* large = RasterCache::Load(Square("#ff0000"), 2);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->w, 16);
    EXPECT_EQ(large->h, 12);
    EXPECT_EQ(FirstPixel(large) & 0x00FFFFFFu, 0x000000FFu) << "red, rasterised, not the painted entry";
    EXPECT_EQ(Entries().size(), 2u);
    SDL_Surface* again = RasterCache::Load(Square("#ff0000"), 2);
    EXPECT_EQ(again->w, 16);
    EXPECT_EQ(Entries().size(), 2u);
    for (SDL_Surface* s : {small, large, again}) SDL_FreeSurface(s);
}

// A size in whole pixels is read from the file instead of from a first raster at the natural
// size; either way the image is the one the natural raster's size gives, pixel for pixel.
TEST_F(RasterCacheTest, AScaledRasterIsTheSameWhereverItsSizeComesFrom) {
    const std::string body = R"svg(><defs><radialGradient id="g" cx="0.3" cy="0.4" r="0.8"><stop offset="0" stop-color="#ffd080"/>)svg"
                             R"(<stop offset="1" stop-color="#2040a0" stop-opacity="0.4"/></radialGradient></defs>)"
                             R"svg(<circle cx="10" cy="7" r="6.5" fill="url(#g)"/><path d="M1 1 L19 3 L4 13 Z" fill="#c03" fill-opacity="0.6"/></svg>)svg";
    const char* roots[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="14")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="14px" viewBox="0 0 40 28")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="5.3mm" height="3.7mm" viewBox="0 0 20 14")",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 14")",
    };
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const std::string svg = root + body;
        for (float scale : {1.5f, 2.25f}) {
            SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
            SDL_Surface* natural = IMG_LoadSVG_RW(data);
            ASSERT_NE(natural, nullptr);
            SDL_RWseek(data, 0, RW_SEEK_SET);
            SDL_Surface* sized = IMG_LoadSizedSVG_RW(data, static_cast<int>(std::lround(natural->w * scale)),
                                                     static_cast<int>(std::lround(natural->h * scale)));
            SDL_RWclose(data);
            SDL_Surface* expected = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_Surface* image = RasterCache::Load(svg, scale);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->w, expected->w);
            ASSERT_EQ(image->h, expected->h);
            for (int y = 0; y < image->h; ++y)
                ASSERT_EQ(std::memcmp(static_cast<Uint8*>(image->pixels) + y * image->pitch,
                                      static_cast<Uint8*>(expected->pixels) + y * expected->pitch, 4 * image->w), 0)
                    << "row " << y << " at scale " << scale;
            for (SDL_Surface* s : {natural, sized, expected, image}) SDL_FreeSurface(s);
        }
    }
}

}  // namespace

