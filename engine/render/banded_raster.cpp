// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/banded_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/image_header.h"

namespace engine {
namespace {

// The root element's attributes, each as written; empty when the tag cannot be read.
struct RootTag {
    size_t open = 0, close = 0;  // "<svg" and the '>' (or "/>") that ends it
    std::string kept;            // every attribute but the size, the view box and its fit
    std::string viewBox;
    bool read = false;
};

RootTag ReadRoot(const std::string& svg) {
    RootTag root;
    size_t at = svg.find("<svg");
    while (at != std::string::npos && at + 4 < svg.size() && !std::strchr(" \t\r\n", svg[at + 4]))
        at = svg.find("<svg", at + 4);
    if (at == std::string::npos || at + 4 >= svg.size()) return root;
    root.open = at;
    size_t i = at + 4;
    for (;;) {
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (i >= svg.size()) return root;
        if (svg[i] == '>' || svg.compare(i, 2, "/>") == 0) break;
        const size_t nameStart = i;
        while (i < svg.size() && !std::strchr(" \t\r\n=>", svg[i])) ++i;
        const std::string name = svg.substr(nameStart, i - nameStart);
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (name.empty() || i >= svg.size() || svg[i] != '=') return root;
        ++i;
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return root;
        const size_t end = svg.find(svg[i], i + 1);
        if (end == std::string::npos) return root;
        const std::string value = svg.substr(i + 1, end - i - 1);
        if (name == "viewBox") root.viewBox = value;
        else if (name != "width" && name != "height" && name != "preserveAspectRatio")
            root.kept += " " + svg.substr(nameStart, end + 1 - nameStart);
        i = end + 1;
    }
    root.close = i;
    root.read = true;
    return root;
}

// A band costs the flattening of the whole file's paths and its own rows' pixels.
constexpr int kMostBands = 24;

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

std::unique_ptr<BandedRaster> BandedRaster::Start(const std::string& svg, float scale) {
    const auto declared = ImageHeader::WholeSvgPixels(svg);
    const RootTag root = ReadRoot(svg);
    if (!declared || !root.read) return nullptr;
    std::unique_ptr<BandedRaster> raster(new BandedRaster());
    raster->boxWidth_ = declared->width;
    raster->boxHeight_ = declared->height;
    if (!root.viewBox.empty()) {
        std::string box = root.viewBox;
        std::replace(box.begin(), box.end(), ',', ' ');
        if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &raster->boxX_, &raster->boxY_, &raster->boxWidth_,
                        &raster->boxHeight_) != 4 ||
            !(raster->boxWidth_ > 0) || !(raster->boxHeight_ > 0))
            return nullptr;
    }
    raster->scale_ = scale;
    raster->width_ = static_cast<int>(std::lround(declared->width * scale));
    raster->height_ = static_cast<int>(std::lround(declared->height * scale));
    if (raster->width_ <= 0 || raster->height_ <= 0) return nullptr;
    raster->leastRows_ = std::max(1, raster->height_ / kMostBands);
    raster->bandRows_ = raster->leastRows_;
    raster->before_ = svg.substr(0, root.open) + "<svg" + root.kept;
    raster->after_ = svg.substr(root.close);
    return raster;
}

BandedRaster::~BandedRaster() { SDL_FreeSurface(image_); }

std::string BandedRaster::Band(int first, int rows) const {
    char root[256];
    const double unit = boxHeight_ / height_;
    std::snprintf(root, sizeof root, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  width_, rows, boxX_, boxY_ + first * unit, boxWidth_, rows * unit);
    return before_ + root + after_;
}

bool BandedRaster::Step(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    // Made with the first band, not with the sprite: clearing it is no small part of a load.
    if (!image_ && !failed_) image_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    failed_ = failed_ || !image_;
    while (!done() && !failed_) {
        const int rows = std::min(bandRows_, height_ - next_);
        const Uint64 bandStart = SDL_GetPerformanceCounter();
        const std::string band = Band(next_, rows);
        SDL_RWops* data = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
        SDL_Surface* loaded = data ? IMG_LoadSizedSVG_RW(data, width_, rows) : nullptr;
        if (data) SDL_RWclose(data);
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (!rgba) {
            failed_ = true;
            break;
        }
        for (int y = 0; y < std::min(rows, rgba->h); ++y)
            std::memcpy(static_cast<Uint8*>(image_->pixels) + (next_ + y) * image_->pitch,
                        static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, 4 * std::min(width_, rgba->w));
        SDL_FreeSurface(rgba);
        next_ += rows;
        // The next band takes what fits the step, within half and twice this one, but never
        // less than a share of the image: every band flattens every path of the file again.
        const double took = Seconds(SDL_GetPerformanceCounter() - bandStart);
        const double fits = took > 0 ? rows * seconds / took : 2.0 * rows;
        bandRows_ = std::clamp(static_cast<int>(fits), std::max(leastRows_, rows / 2), std::max(leastRows_, rows * 2));
        if (Seconds(SDL_GetPerformanceCounter() - start) + took > seconds) break;
    }
    return done();
}

SDL_Surface* BandedRaster::Take() { return done() && !failed_ ? std::exchange(image_, nullptr) : nullptr; }

}  // namespace engine
