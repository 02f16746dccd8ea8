// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/banded_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/image_header.h"

namespace engine {
namespace {

// Reads the attributes of the tag whose name ends at `i`, up to its '>' (or "/>"), calling
// `take(name, value, from, to)` with each, `from` and `to` bounding the attribute as written.
// Leaves `i` at the end's first character; false when the tag cannot be read.
template <typename Take>
bool ReadAttributes(const std::string& svg, size_t& i, Take take) {
    for (;;) {
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (i >= svg.size()) return false;
        if (svg[i] == '>' || svg.compare(i, 2, "/>") == 0) return true;
        const size_t nameStart = i;
        while (i < svg.size() && !std::strchr(" \t\r\n=>", svg[i])) ++i;
        const std::string name = svg.substr(nameStart, i - nameStart);
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (name.empty() || i >= svg.size() || svg[i] != '=') return false;
        ++i;
        while (i < svg.size() && std::strchr(" \t\r\n", svg[i])) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return false;
        const size_t end = svg.find(svg[i], i + 1);
        if (end == std::string::npos) return false;
        take(name, svg.substr(i + 1, end - i - 1), nameStart, end + 1);
        i = end + 1;
    }
}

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
    root.read = ReadAttributes(svg, i, [&](const std::string& name, const std::string& value, size_t from, size_t to) {
        if (name == "viewBox") root.viewBox = value;
        else if (name != "width" && name != "height" && name != "preserveAspectRatio")
            root.kept += " " + svg.substr(from, to - from);
    });
    root.close = i;
    return root;
}

// A plain decimal (a sign, digits, a point and digits), as a shape's centre and size are
// written; anything else is not read. The C library's reading of a number costs a page many
// times more, in the long doubles it works in.
bool Number(const std::string& text, double& value) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    double whole = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            whole = whole * 10 + (text[i] - '0');
            if (point) scale *= 10;
            digits = true;
        } else {
            return false;
        }
    }
    value = (text[0] == '-' ? -whole : whole) / scale;
    return digits;
}

// The rows, in the file's own units, that a circle or an ellipse of the root's own children
// can touch: its centre give or take its largest radius (a turn about its own centre keeps it
// there). Nullopt for anything else, or anything that could reach further: a stroke, a style,
// a transform of another kind, or an id that something else may draw again.
std::optional<std::pair<double, double>> ShapeRows(const std::string& svg, size_t at) {
    const bool circle = svg.compare(at, 8, "<circle ") == 0, ellipse = svg.compare(at, 9, "<ellipse ") == 0;
    if (!circle && !ellipse) return std::nullopt;
    size_t i = at + (circle ? 7 : 8);
    double cx = 0, cy = 0, r = 0, rx = 0, ry = 0;
    bool plain = true;
    std::string turn;
    const bool read = ReadAttributes(svg, i, [&](const std::string& name, const std::string& value, size_t, size_t) {
        if (name == "cx") plain = plain && Number(value, cx);
        else if (name == "cy") plain = plain && Number(value, cy);
        else if (name == "r") plain = plain && Number(value, r);
        else if (name == "rx") plain = plain && Number(value, rx);
        else if (name == "ry") plain = plain && Number(value, ry);
        else if (name == "transform") turn = value;
        else if (name == "stroke" || name == "style" || name == "id" || name == "class" || name == "filter") plain = false;
    });
    if (!read || !plain || svg.compare(i, 2, "/>") != 0) return std::nullopt;
    if (!turn.empty()) {
        double degrees = 0, x = 0, y = 0;
        char tail = 0;
        if (std::sscanf(turn.c_str(), " rotate(%lf %lf %lf )%c", &degrees, &x, &y, &tail) != 3 || x != cx || y != cy)
            return std::nullopt;
    }
    const double reach = circle ? r : std::max(rx, ry);
    return std::make_pair(cy - reach, cy + reach);
}

// A band costs the reading of the file, the flattening of the paths it keeps and its own
// rows' pixels.
constexpr int kMostBands = 24;

// An RGBA surface whose pixels are left as they come: every row is a band's, and clearing a
// backdrop's megabytes first was no small part of a slow phone's step. Freed with the surface.
SDL_Surface* Uncleared(int width, int height) {
    void* pixels = SDL_malloc(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_Surface* surface =
        pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (surface) surface->flags &= ~SDL_PREALLOC;
    else SDL_free(pixels);
    return surface;
}

// The image library's raster as RGBA (which it already is, as a rule), the loaded one freed.
SDL_Surface* Rgba(SDL_Surface* loaded) {
    if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

std::unique_ptr<BandedRaster> BandedRaster::Start(const std::string& svg, float scale) {
    const auto declared = ImageHeader::WholeSvgPixels(svg);
    const RootTag root = ReadRoot(svg);
    if (!declared || !root.read) return nullptr;
    std::unique_ptr<BandedRaster> raster(new BandedRaster());
    raster->declaredWidth_ = raster->boxWidth_ = declared->width;
    raster->declaredHeight_ = raster->boxHeight_ = declared->height;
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
    raster->Split(svg.substr(root.close));
    return raster;
}

void BandedRaster::Split(const std::string& after) {
    // Most of a band's time went on the small shapes far from its rows (a backdrop's stars),
    // flattened and sorted for every band: each band now leaves out the root's circles and
    // ellipses that cannot touch it. Anything else is in every band.
    int depth = 0;
    size_t from = 0;
    for (size_t at = after.find('<', 1); at != std::string::npos; at = after.find('<', at + 1)) {
        if (after.compare(at, 4, "<!--") == 0) {
            at = after.find("-->", at);
            if (at == std::string::npos) break;
            continue;
        }
        const size_t end = after.find('>', at);
        if (end == std::string::npos) break;
        const bool closing = after[at + 1] == '/', alone = after[end - 1] == '/';
        const auto rows = depth == 0 && !closing ? ShapeRows(after, at) : std::nullopt;
        if (rows) {
            pieces_.push_back({after.substr(from, at - from)});
            pieces_.push_back({after.substr(at, end + 1 - at), rows->first, rows->second, false});
            from = end + 1;
        } else if (closing) {
            --depth;
        } else if (!alone && after[at + 1] != '?' && after[at + 1] != '!') {
            ++depth;
        }
        at = end;
    }
    pieces_.push_back({after.substr(from)});
}

BandedRaster::~BandedRaster() { SDL_FreeSurface(image_); }

template <typename Keep>
std::string BandedRaster::Cut(int width, int rows, double top, double unitsHigh, Keep keep) const {
    char root[256];
    std::snprintf(root, sizeof root, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  width, rows, boxX_, top, boxWidth_, unitsHigh);
    std::string cut = before_ + root;
    for (const Piece& piece : pieces_)
        if (piece.always || keep(piece)) cut += piece.text;
    return cut;
}

std::string BandedRaster::Band(int first, int rows) const {
    const double unit = boxHeight_ / height_;
    const double top = boxY_ + first * unit, bottom = top + rows * unit;
    // Two pixels to spare for the antialiasing of an edge.
    const double spare = 2 * unit;
    return Cut(width_, rows, top, rows * unit, [&](const Piece& piece) {
        return piece.bottom >= top - spare && piece.top <= bottom + spare;
    });
}

SDL_Surface* BandedRaster::Coarse(float scale) const {
    const int width = static_cast<int>(std::lround(declaredWidth_ * scale));
    const int height = static_cast<int>(std::lround(declaredHeight_ * scale));
    if (width <= 0 || height <= 0) return nullptr;
    // A backdrop's stars were most of its coarse raster's time, and under a pixel they hardly show.
    const double unit = boxHeight_ / height;
    const std::string svg = Cut(width, height, boxY_, boxHeight_, [unit](const Piece& piece) {
        return piece.bottom - piece.top >= unit;
    });
    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = data ? IMG_LoadSizedSVG_RW(data, width, height) : nullptr;
    if (data) SDL_RWclose(data);
    return Rgba(loaded);
}

bool BandedRaster::Step(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!image_ && !failed_) image_ = Uncleared(width_, height_);
    failed_ = failed_ || !image_;
    while (!done() && !failed_) {
        const int rows = std::min(bandRows_, height_ - next_);
        const Uint64 bandStart = SDL_GetPerformanceCounter();
        const std::string band = Band(next_, rows);
        SDL_RWops* data = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
        SDL_Surface* loaded = data ? IMG_LoadSizedSVG_RW(data, width_, rows) : nullptr;
        if (data) SDL_RWclose(data);
        SDL_Surface* rgba = Rgba(loaded);
        if (!rgba) {
            failed_ = true;
            break;
        }
        for (int y = 0; y < rows; ++y) {
            Uint8* row = static_cast<Uint8*>(image_->pixels) + (next_ + y) * image_->pitch;
            const int copied = y < rgba->h ? 4 * std::min(width_, rgba->w) : 0;
            if (copied) std::memcpy(row, static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, copied);
            std::memset(row + copied, 0, 4 * width_ - copied);
        }
        SDL_FreeSurface(rgba);
        next_ += rows;
        // The next band takes what fits the step, within half and twice this one, but never
        // less than a share of the image: every band reads the whole file again.
        const double took = Seconds(SDL_GetPerformanceCounter() - bandStart);
        const double fits = took > 0 ? rows * seconds / took : 2.0 * rows;
        bandRows_ = std::clamp(static_cast<int>(fits), std::max(leastRows_, rows / 2), std::max(leastRows_, rows * 2));
        if (Seconds(SDL_GetPerformanceCounter() - start) + took > seconds) break;
    }
    return done();
}

SDL_Surface* BandedRaster::Take() { return done() && !failed_ ? std::exchange(image_, nullptr) : nullptr; }

}  // namespace engine
