// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/scene/asset_field.h"
#include "engine/math/vec2.h"

struct SDL_Surface;

namespace engine {

class Assets;
class BandedRaster;
class PremultipliedImage;

// An image from assets/sprites/NAME.svg or NAME.png, with its pixels per world unit and pivot
// (from sprites/sprites.json; 100 and the centre by default). An SVG is rasterised at the
// assets' raster scale (Assets::SetRasterScale), so that it stays sharp on a large screen;
// its size, and so its world size, stays the size the file declares.
class Sprite final : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";
    static std::unique_ptr<Sprite> Load(Assets& assets, const std::string& name, std::string& error);
    // A sprite made in code (tests, generated art); takes ownership of an RGBA surface.
    static std::unique_ptr<Sprite> FromSurface(std::string name, SDL_Surface* surface, float unitPixels = 100,
                                               Vec2 pivot = {0.5f, 0.5f});
    ~Sprite() override;

    // The declared size in pixels; the surface holds `rasterScale()` times as many a side.
    int width() const { return width_; }
    int height() const { return height_; }
    float rasterScale() const { return rasterScale_; }
    // Changes with every new raster, for whatever is made from the pixels and kept.
    int rasterVersion() const { return rasterVersion_; }
    // Rasterises an SVG sprite again at `wanted`, or at the largest scale below it whose raster
    // fits ImageHeader::kMaxSide (a PNG keeps its pixels); false, with the sprite unchanged,
    // when the file cannot be rasterised.
    bool Rasterise(float wanted);
    // The raster scale for a view this many pixels high: sprites are drawn for a view 720
    // pixels high, and larger views get them in steps of a half, so that a small resize
    // rasterises nothing.
    static float RasterScaleFor(int viewPixelHeight);
    // Every SVG sprite loaded, and every one loaded from now on, at `scale`.
    static void RasteriseAll(Assets& assets, float scale);
    // Goes on with the rasters made in steps (Assets::rasterInSteps) for about `seconds`, and
    // takes the rasters made aside that are done.
    static void RasteriseInSteps(Assets& assets, double seconds);
    // Waits for every raster made aside, for a frame that must be drawn whole (a screenshot).
    static void FinishRasters(Assets& assets);
    // Shown coarse while its raster is made in steps or aside.
    bool coarse() const { return banded_ != nullptr || aside_.valid(); }
    float unitPixels() const { return unitPixels_; }
    // 0..1 of the size, from the bottom left.
    Vec2 pivot() const { return pivot_; }
    // World size at scale 1.
    Vec2 worldSize() const { return {width_ / unitPixels_, height_ / unitPixels_}; }
    // Null only when there are no pixels; after ReleasePixels, read again on this ask.
    SDL_Surface* surface() const;
    // Lets go of the pixels and everything made from them, handing over their premultiplied
    // copy (made first if need be), for a large image drawn only from a copy made of that (a
    // backdrop's at the screen's size); the pixels come back from the raster cache when next
    // asked for. Only an SVG's, whose raster the cache keeps: null for the rest, which keep all.
    std::unique_ptr<PremultipliedImage> ReleasePixels(bool silhouette, bool blueFirst) const;
    // The same shape in opaque white, for the flash material.
    SDL_Surface* silhouette() const;
    // The image, or its silhouette, as the software rasteriser reads it, in either order of
    // channels (PremultipliedImage); made on the first ask.
    const PremultipliedImage& premultiplied(bool silhouette, bool blueFirst = false) const;
    // Every pixel fully opaque; found out on the first ask.
    bool opaque() const;
    // Writes the pixels as a PNG file, replacing one of that name; false with the reason.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

private:
    // An SVG sprite keeps its text, and where the rasters made with the game for it would be;
    // its declared size is the surface's less the scale.
    void KeepSvg(std::string svg, float scale, std::filesystem::path prebuilt);
    // A raster of more than a screenful, made in steps: a coarse one first, to show meanwhile.
    static std::unique_ptr<BandedRaster> InSteps(const std::string& svg, float scale);
    void Replace(SDL_Surface* raster, float scale);
    // A large raster the cache does not hold yet, made on another thread while the coarse one
    // is shown, so that a start never waits for it (off the page, which makes it in steps).
    void RasteriseAside(float scale);
    // Takes the raster made aside once it is done (waiting for it if `wait`), and keeps it in
    // the cache for the next run.
    void TakeAside(bool wait);
    void DropAside();

    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };
    using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

    mutable SDL_Surface* surface_ = nullptr;
    mutable SDL_Surface* silhouette_ = nullptr;
    // The image, the silhouette; then the same blue first.
    mutable std::unique_ptr<PremultipliedImage> premultiplied_[4];
    mutable int opaque_ = -1;  // unknown until asked
    int width_ = 0, height_ = 0;
    std::string svg_;  // the file's text, to rasterise again; empty for a PNG
    std::filesystem::path prebuilt_;  // its rasters made with the game: rasters/NAME under a root
    std::unique_ptr<BandedRaster> banded_;  // the raster being made in steps, if one is
    std::future<OwnedSurface> aside_;       // the raster being made aside, if one is
    float asideScale_ = 1;
    float rasterScale_ = 1;
    int rasterVersion_ = 0;
    float unitPixels_ = 100;
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
