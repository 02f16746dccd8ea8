#include "engine/render/painter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode BlendOf(Material::Kind kind) {
    return kind == Material::Kind::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

uint64_t RuntimeImage::NextId() {
    static uint64_t next = 0;
    return ++next;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (white) {
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        white_ = TextureOf(white);
        SDL_FreeSurface(white);
    }
}

Painter::~Painter() {
    for (auto& [key, texture] : spriteTextures_) SDL_DestroyTexture(texture);
    for (auto& [key, cached] : imageTextures_) SDL_DestroyTexture(cached.texture);
    if (white_) SDL_DestroyTexture(white_);
}

void Painter::BeginFrame(Color clear) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
    quadsDrawn_ = 0;
}

SDL_Texture* Painter::TextureOf(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return texture;
}

void Painter::DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Material::Kind kind) {
    bool flash = kind == Material::Kind::Flash;
    const void* key = flash ? static_cast<const void*>(sprite.silhouette()) : static_cast<const void*>(&sprite);
    auto it = spriteTextures_.find(key);
    if (it == spriteTextures_.end()) {
        SDL_Surface* surface = flash ? sprite.silhouette() : sprite.surface();
        it = spriteTextures_.emplace(key, surface ? TextureOf(surface) : nullptr).first;
    }
    if (it->second) Draw(it->second, quad, color, kind);
}

void Painter::DrawImage(const RuntimeImage& image, const Quad& quad, Color color, Material::Kind kind) {
    if (!image.surface) return;
    auto it = imageTextures_.find(image.id);
    if (it == imageTextures_.end()) it = imageTextures_.emplace(image.id, Cached{TextureOf(image.surface), true}).first;
    it->second.used = true;
    if (it->second.texture) Draw(it->second.texture, quad, color, kind);
}

void Painter::FillQuad(const Quad& quad, Color color, Material::Kind kind) {
    Draw(nullptr, quad, color, kind);
}

void Painter::Draw(SDL_Texture* texture, const Quad& quad, Color color, Material::Kind kind) {
    if (!texture) texture = white_;
    if (!texture) return;
    Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    // Quads are rotated, scaled and possibly mirrored rectangles: drawn as a rotated copy,
    // which both backends do exactly (the software triangle filler does not).
    Vec2 across = quad[1] - quad[0], up = quad[3] - quad[0];
    bool mirrored = across.x * up.y - across.y * up.x < 0;
    if (mirrored) across = -across;
    float width = across.Length(), height = up.Length();
    if (width < 1e-3f || height < 1e-3f) return;
    Vec2 centre = (quad[0] + quad[2]) * 0.5f;
    SDL_FRect target{centre.x - width * 0.5f, static_cast<float>(height_) - centre.y - height * 0.5f, width, height};
    // Screen y runs up, SDL's runs down: counter-clockwise here is clockwise there.
    double degrees = -std::atan2(across.y, across.x) * 57.29577951308232;
    SDL_SetTextureBlendMode(texture, BlendOf(kind));
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++quadsDrawn_;
}

void Painter::SetClip(const Quad* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    float x0 = std::min((*rect)[0].x, (*rect)[2].x), x1 = std::max((*rect)[0].x, (*rect)[2].x);
    float y0 = std::min((*rect)[0].y, (*rect)[2].y), y1 = std::max((*rect)[0].y, (*rect)[2].y);
    SDL_Rect clip{static_cast<int>(x0), static_cast<int>(height_ - y1), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::EndFrame() {
    for (auto it = imageTextures_.begin(); it != imageTextures_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = imageTextures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool Painter::SavePng(const std::string& path) const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("cannot write the screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
