#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/assets.h"
#include "engine/assets/data_file.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite_manifest.h"

namespace engine {
namespace {
SDL_Surface* ToRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}
}  // namespace

std::unique_ptr<Sprite> Sprite::Load(Assets& assets, const std::string& name, std::string& error) {
    auto file = assets.FindFile("sprites", name, {".svg", ".png"});
    if (!file) return nullptr;
    SDL_Surface* surface = nullptr;
    if (file->extension() == ".svg") {
        auto svg = DataFile::ReadText(*file, error);
        if (!svg) return nullptr;
        surface = RasterCache::Load(*svg);
    } else {
        surface = ToRgba(IMG_Load(file->string().c_str()));
    }
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = file->string() + ": cannot be read as an image: " + IMG_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    const SpriteManifest* manifest = assets.Get<SpriteManifest>("sprites", &error);
    if (!manifest) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto entry = manifest->Find(name);
    return FromSurface(name, surface, entry.unitPixels, entry.pivot);
}

std::unique_ptr<Sprite> Sprite::FromSurface(std::string name, SDL_Surface* surface, float unitPixels, Vec2 pivot) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(std::move(name));
    sprite->surface_ = surface;
    sprite->width_ = surface->w;
    sprite->height_ = surface->h;
    sprite->unitPixels_ = unitPixels;
    sprite->pivot_ = pivot;
    return sprite;
}

Sprite::~Sprite() {
    SDL_FreeSurface(surface_);
    SDL_FreeSurface(silhouette_);
}

bool Sprite::opaque() const {
    if (opaque_ >= 0) return opaque_ == 1;
    opaque_ = 0;
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        for (int x = 0; x < surface_->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    opaque_ = 1;
    return true;
}

SDL_Surface* Sprite::silhouette() const {
    if (silhouette_ || !surface_) return silhouette_;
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
