// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/platform/safe_file.h"
#include "engine/render/banded_raster.h"
#include "engine/render/image_header.h"
#include "engine/render/png_file.h"
#include "engine/render/prebuilt_raster.h"
#include "engine/render/premultiplied_image.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite_manifest.h"

namespace engine {
namespace {
// Made in steps: a raster of more than a million pixels (a level's backdrop, even at its own
// size; the panels stay under it), and meanwhile one at an eighth of its scale, quick to make
// and good enough for a backdrop's first moments.
constexpr double kInStepsPixels = 1e6;
constexpr float kCoarse = 0.125f;
// Off the page, made on another thread when the cache lacks it: a raster of a million pixels
// or more (every backdrop, 0.25 s each; the largest of the rest is a third of that size).
constexpr double kAsidePixels = 1e6;

// Rasters made aside and not yet taken, so that a frame without any looks at no sprite.
int rastersAside = 0;

bool Larger(const std::string& svg, float scale, double pixels) {
    const auto declared = ImageHeader::WholeSvgPixels(svg);
    return declared && static_cast<double>(declared->width) * declared->height * scale * scale >= pixels;
}

// Takes over `loaded` and frees it even when the conversion fails, so the caller holds one surface
// or none.
SDL_Surface* ToRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Only the PNG decoder: the image library otherwise picks one by the bytes, and a file
// holding another format's magic reached a decoder that allocates what its header claims
// (found by fuzzing). SVG goes through the raster cache, which asks for its decoder alike.
SDL_Surface* DecodePng(const std::string& bytes, std::string& why) {
    SDL_RWops* data = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!data) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (IMG_isPNG(data)) {
        surface = IMG_LoadPNG_RW(data);
        if (!surface) why = IMG_GetError();
    } else {
        why = "not a PNG file";
    }
    SDL_RWclose(data);
    return ToRgba(surface);
}

// Where the rasters made with the game for this sprite would be: under the first root that
// has any (the built assets'); nothing where none are read.
std::filesystem::path PrebuiltStem(const Assets& assets, const std::string& name) {
    if (!PrebuiltRaster::Supported()) return {};
    for (const std::filesystem::path& root : assets.roots()) {
        std::error_code missing;
        if (std::filesystem::is_directory(root / "rasters", missing)) return root / "rasters" / name;
    }
    return {};
}
}  // namespace

std::unique_ptr<Sprite> Sprite::Load(Assets& assets, const std::string& name, std::string& error) {
    auto file = assets.FindFile("sprites", name, {".svg", ".png"});
    if (!file) return nullptr;
    auto contents = SafeFile::Read(*file, ImageHeader::kMaxFileBytes);
    if (contents.status != SafeFile::Status::Read) {
        error = file->string() + ": cannot be read: " + contents.why;
        return nullptr;
    }
    if (auto refused = ImageHeader::Check(contents.text); !refused.empty()) {
        error = file->string() + ": " + refused;
        return nullptr;
    }
    std::string why;
    const bool svg = file->extension() == ".svg";
    const float fitting = ImageHeader::FittingScale(contents.text, assets.rasterScale());
    const std::filesystem::path prebuilt = svg ? PrebuiltStem(assets, name) : std::filesystem::path();
    std::unique_ptr<BandedRaster> banded = svg && assets.rasterInSteps() ? InSteps(contents.text, fitting) : nullptr;
    const bool large = svg && Larger(contents.text, fitting, kAsidePixels);
    const bool held = large && RasterCache::Holds(contents.text, fitting, prebuilt);
    const bool aside = large && assets.rasterAside() && !held;
    // A large image kept whole (in the cache, or built with the game) is read when it is first
    // drawn: a backdrop is drawn from a copy made at the screen's size, read once for that.
    const bool later = held && !banded;
    const float scale = banded || aside ? fitting * kCoarse : fitting;
    SDL_Surface* surface = later    ? nullptr
                           : banded ? banded->Coarse(scale)
                           : svg    ? RasterCache::Load(contents.text, scale, prebuilt)
                                    : DecodePng(contents.text, why);
    if (!surface && svg) why = "not an SVG file";
    if (!later && (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > ImageHeader::kMaxSide ||
                   surface->h > ImageHeader::kMaxSide)) {
        error = file->string() + ": cannot be read as an image of at most " + std::to_string(ImageHeader::kMaxSide) +
                " pixels a side" + (why.empty() ? std::string() : ": " + why);
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    const SpriteManifest* manifest = assets.Get<SpriteManifest>("sprites", &error);
    if (!manifest) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto entry = manifest->Find(name);
    auto sprite = FromSurface(name, surface, entry.unitPixels, entry.pivot);
    if (later) {
        // Whether it covers what lies below is asked before it is drawn; the built raster tells.
        PrebuiltRaster built;
        if (!prebuilt.empty() && built.Open(RasterCache::PrebuiltFile(prebuilt, scale), contents.text))
            sprite->opaque_ = built.opaque();
    }
    if (svg) sprite->KeepSvg(std::move(contents.text), scale, prebuilt);
    sprite->banded_ = std::move(banded);
    if (aside) sprite->RasteriseAside(fitting);
    return sprite;
}

std::unique_ptr<BandedRaster> Sprite::InSteps(const std::string& svg, float scale) {
    return Larger(svg, scale, kInStepsPixels) ? BandedRaster::Start(svg, scale) : nullptr;
}

void Sprite::SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

void Sprite::RasteriseAside(float scale) {
    std::promise<OwnedSurface> made;
    aside_ = made.get_future();
    asideScale_ = scale;
    ++rastersAside;
    // Left to run: a run that ends first just ends, and the shared state frees what was made.
    std::thread([svg = svg_, scale, made = std::move(made)]() mutable {
        made.set_value(OwnedSurface(RasterCache::Rasterise(svg, scale)));
    }).detach();
}

void Sprite::TakeAside(bool wait) {
    if (!aside_.valid() || (!wait && aside_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) return;
    OwnedSurface made = aside_.get();
    --rastersAside;
    if (!made) {
        Log::Warning("sprite " + name() + " cannot be rasterised at " + std::to_string(asideScale_) +
                     " times its size; it stays coarse");
        return;
    }
    RasterCache::Keep(svg_, asideScale_, *made);
    Replace(made.release(), asideScale_);
}

void Sprite::DropAside() {
    if (!aside_.valid()) return;
    aside_ = {};
    --rastersAside;
}

void Sprite::KeepSvg(std::string svg, float scale, std::filesystem::path prebuilt) {
    // The declared size, not the raster's over the scale: a raster made smaller to fit the
    // limit is rounded by the image library to whole pixels its own way.
    const auto declared = ImageHeader::Declared(svg);
    svg_ = std::move(svg);
    prebuilt_ = std::move(prebuilt);
    rasterScale_ = scale;
    width_ = static_cast<int>(std::lround(declared ? declared->width : surface_->w / scale));
    height_ = static_cast<int>(std::lround(declared ? declared->height : surface_->h / scale));
}

bool Sprite::Rasterise(float wanted) {
    if (svg_.empty()) return true;
    const float scale = ImageHeader::FittingScale(svg_, wanted);
    if (scale == (aside_.valid() ? asideScale_ : rasterScale_)) return true;
    SDL_Surface* raster = RasterCache::Load(svg_, scale, prebuilt_);
    if (!raster) return false;
    banded_.reset();
    DropAside();
    Replace(raster, scale);
    return true;
}

void Sprite::Replace(SDL_Surface* raster, float scale) {
    SDL_FreeSurface(surface_);
    SDL_FreeSurface(silhouette_);
    surface_ = raster, silhouette_ = nullptr;
    for (auto& kept : premultiplied_) kept.reset();
    opaque_ = -1;
    rasterScale_ = scale;
    ++rasterVersion_;
}

void Sprite::RasteriseAll(Assets& assets, float scale) {
    assets.SetRasterScale(scale);
    assets.ForEachLoaded<Sprite>([scale, &assets](Sprite& sprite) {
        if (assets.rasterInSteps() && !sprite.svg_.empty())
            if (const float fitting = ImageHeader::FittingScale(sprite.svg_, scale); fitting != sprite.rasterScale_)
                if ((sprite.banded_ = InSteps(sprite.svg_, fitting))) return;
        if (!sprite.Rasterise(scale))
            Log::Warning("sprite " + sprite.name() + " cannot be rasterised at " + std::to_string(scale) +
                         " times its size; it keeps its pixels: " + IMG_GetError());
    });
}

void Sprite::RasteriseInSteps(Assets& assets, double seconds) {
    if (!assets.rasterInSteps() && rastersAside == 0) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    assets.ForEachLoaded<Sprite>([&](Sprite& sprite) {
        sprite.TakeAside(false);
        if (!sprite.banded_) return;
        const double left = seconds - static_cast<double>(SDL_GetPerformanceCounter() - start) / tick;
        if (left <= 0 || !sprite.banded_->Step(left)) {
            if (sprite.banded_->failed()) {
                Log::Warning("sprite " + sprite.name() + " cannot be rasterised in steps; it stays coarse: " +
                             IMG_GetError());
                sprite.banded_.reset();
            }
            return;
        }
        sprite.Replace(sprite.banded_->Take(), sprite.banded_->scale());
        sprite.banded_.reset();
    });
}

void Sprite::FinishRasters(Assets& assets) {
    if (rastersAside > 0) assets.ForEachLoaded<Sprite>([](Sprite& sprite) { sprite.TakeAside(true); });
}

float Sprite::RasterScaleFor(int viewPixelHeight) {
    // Rounds to steps of 360 pixels, each worth a half: 1080 gives 3 and so 1.5, 900 gives 2.5,
    // rounded to 3, and also 1.5. A view of 360 would give 0.5 and is raised to 1.
    return std::max(1.0f, static_cast<float>(std::lround(viewPixelHeight / 360.0)) / 2);
}

std::unique_ptr<Sprite> Sprite::FromSurface(std::string name, SDL_Surface* surface, float unitPixels, Vec2 pivot) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(std::move(name));
    sprite->surface_ = surface;
    sprite->width_ = surface ? surface->w : 0;  // none yet: an SVG read later, sized by KeepSvg
    sprite->height_ = surface ? surface->h : 0;
    sprite->unitPixels_ = unitPixels;
    sprite->pivot_ = pivot;
    return sprite;
}

Sprite::~Sprite() {
    DropAside();
    SDL_FreeSurface(surface_);
    SDL_FreeSurface(silhouette_);
}

SDL_Surface* Sprite::surface() const {
    if (!surface_ && !svg_.empty()) surface_ = RasterCache::Load(svg_, rasterScale_, prebuilt_);
    return surface_;
}

std::unique_ptr<PremultipliedImage> Sprite::ReleasePixels(bool silhouette, bool blueFirst) const {
    if (svg_.empty() || coarse()) return nullptr;
    const int slot = silhouette + 2 * blueFirst;
    std::unique_ptr<PremultipliedImage> taken = std::move(premultiplied_[slot]);
    if (!taken && !silhouette) {
        // Read from the cache once the pixels are gone, so that the two are never held at once.
        SDL_FreeSurface(std::exchange(surface_, nullptr));
        taken = std::make_unique<PremultipliedImage>();
        if (!RasterCache::ReadPremultiplied(svg_, rasterScale_, blueFirst, *taken, prebuilt_)) taken.reset();
    }
    if (!taken) {
        premultiplied(silhouette, blueFirst);  // from the pixels, read again if need be
        taken = std::move(premultiplied_[slot]);
    }
    SDL_FreeSurface(std::exchange(surface_, nullptr));
    SDL_FreeSurface(std::exchange(silhouette_, nullptr));
    for (auto& kept : premultiplied_) kept.reset();
    return taken;
}

bool Sprite::opaque() const {
    if (opaque_ >= 0) return opaque_ == 1;
    opaque_ = 0;
    const SDL_Surface* pixels = surface();
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    opaque_ = 1;
    return true;
}

bool Sprite::SavePng(const std::filesystem::path& file, std::string& error) const {
    SDL_Surface* pixels = surface();
    if (!pixels) {
        error = "the sprite has no pixels";
        return false;
    }
    return PngFile::Save(*pixels, file, error);
}

const PremultipliedImage& Sprite::premultiplied(bool silhouette, bool blueFirst) const {
    std::unique_ptr<PremultipliedImage>& kept = premultiplied_[silhouette + 2 * blueFirst];
    if (kept) return *kept;
    if (silhouette) {
        // The same texels as a silhouette's premultiplied: white times alpha is alpha.
        kept = std::make_unique<PremultipliedImage>(premultiplied(false, blueFirst).Silhouette());
        return *kept;
    }
    SDL_Surface* from = surface();
    kept = from ? std::make_unique<PremultipliedImage>(*from, blueFirst) : std::make_unique<PremultipliedImage>();
    // Drawn from this from now on, an SVG's sprite holds one raster, not two.
    if (from && !svg_.empty() && !coarse()) LetGoOfPixels();
    return *kept;
}

void Sprite::LetGoOfPixels() const {
    opaque();  // known before they go, as it is asked for every frame
    SDL_FreeSurface(std::exchange(surface_, nullptr));
    SDL_FreeSurface(std::exchange(silhouette_, nullptr));
}

SDL_Surface* Sprite::silhouette() const {
    if (silhouette_ || !surface()) return silhouette_;
    silhouette_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!silhouette_) return nullptr;
    SDL_LockSurface(silhouette_);
    for (int y = 0; y < silhouette_->h; ++y) {
        auto* row = static_cast<Uint8*>(silhouette_->pixels) + y * silhouette_->pitch;
        for (int x = 0; x < silhouette_->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(silhouette_);
    return silhouette_;
}

}  // namespace engine
