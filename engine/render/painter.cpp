// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/png_file.h"
#include "engine/render/premultiplied_image.h"
#include "engine/render/scaled_copy.h"
#include "engine/render/software_rasteriser.h"
#include "engine/render/sprite.h"
#include "engine/math/angle.h"

namespace engine {
namespace {
// Draws sprites, images and plain quads by one of two routes: SDL textures on a renderer, or a
// software rasteriser whose finished frame goes to the window's surface or to the renderer. The
// constructor picks the route, and the presence of the rasteriser decides it from then on. A frame
// runs from BeginFrame, which settles the size and resets the view, through views, clips and
// draws, to EndFrame, which hands over the software frame and drops cached pictures the frame did
// not use. Callers give positions with y running up; the drawing targets count rows down.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A window's surface the software frame can be drawn in, in place: four bytes a pixel, in
// rows of that length, alpha (or nothing) last, whichever way round red and blue come.
bool Drawable(const SDL_Surface& surface, bool blueFirst) {
    // The rasteriser is given only a pointer, a width and a height, so the rows must have no
    // padding and the pixels must be reachable without locking.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || SDL_MUSTLOCK(&surface) || surface.pitch != surface.w * 4) return false;
    const Uint32 format = surface.format->format;
    return blueFirst ? format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888
                     : format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888;
}

// Flash blends like normal, because its solid look comes from the silhouette picture rather than
// from the blending.
SDL_BlendMode BlendOf(Material::Kind kind) {
    return kind == Material::Kind::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

// Ids start at 1 and are not reused, so a texture cached under an old image's id is not taken for
// a new image's.
uint64_t RuntimeImage::NextId() {
    static uint64_t next = 0;
    return ++next;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_RendererInfo info;
    // When SDL would itself draw in software, the rasteriser does the work instead and the
    // renderer only receives the finished frame.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        software_ = std::make_unique<SoftwareRasteriser>();
        software_->Resize(width_, height_);
    }
    // Has to follow the choice of route above, since SourceOf makes a different kind of picture
    // for each.
    MakeWhite();
}

Painter::Painter(SDL_Window* window) : window_(window), software_(std::make_unique<SoftwareRasteriser>()) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        width_ = surface->w, height_ = surface->h;
        // Drawn in the surface's own order of channels, the frame needs no copy to be shown.
        blueFirst_ = Drawable(*surface, true);
    }
    software_->Resize(width_, height_);
    MakeWhite();
}

// One white pixel, which FillQuad stretches and tints to draw any plain rectangle.
void Painter::MakeWhite() {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!white) return;
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    white_ = SourceOf(white);
    SDL_FreeSurface(white);
}

// Textures are held as raw pointers, so they are destroyed here, while the renderer must still
// exist.
Painter::~Painter() {
    for (auto& [key, source] : spriteTextures_) Free(source);
    for (auto& [key, source] : imageTextures_) Free(source);
    Free(white_);
    if (frame_) SDL_DestroyTexture(frame_);
}

void Painter::BeginFrame(Color clear, bool covered) {
    inPlace_ = false;
    if (window_) {
        // The surface is made anew when the window changes size.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        // Without a surface the frame is 0 by 0, and drawing goes to the rasteriser's own memory.
        width_ = surface ? surface->w : 0, height_ = surface ? surface->h : 0;
        // The channel order was fixed at construction, as cached pictures depend on it. A surface
        // that no longer fits it is filled by conversion in HandOverToWindow instead.
        inPlace_ = surface && Drawable(*surface, blueFirst_);
        if (inPlace_) software_->DrawOn(static_cast<uint32_t*>(surface->pixels), width_, height_);
    } else {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
    quadsDrawn_ = 0;
    viewX0_ = viewY0_ = 0, viewX1_ = width_, viewY1_ = height_;
    if (software_) {
        if (!inPlace_) software_->Resize(width_, height_);
        // A caller that will paint over every pixel can pass covered to save the clear; the
        // renderer route clears regardless.
        if (!covered) software_->Clear(TintOf(clear));
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

// Swaps red and blue to match the frame: with blue first, the colour (1, 0.5, 0, 1) becomes 0,
// 128, 255, 255.
SoftwareRasteriser::Tint Painter::TintOf(Color color) const {
    const Uint8 red = ToByte(color.r), blue = ToByte(color.b);
    return {blueFirst_ ? blue : red, ToByte(color.g), blueFirst_ ? red : blue, ToByte(color.a)};
}

// Fills either the image or the texture, by route. If the texture cannot be made both stay empty,
// and Draw skips such a source.
Painter::Source Painter::SourceOf(SDL_Surface* surface) {
    Source source;
    if (software_) {
        source.image = std::make_unique<PremultipliedImage>(*surface, blueFirst_);
        return source;
    }
    source.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!source.texture) Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return source;
}

void Painter::Free(Source& source) {
    if (source.texture) SDL_DestroyTexture(source.texture);
    source = {};
}

void Painter::DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Material::Kind kind) {
    bool flash = kind == Material::Kind::Flash;
    // Software drawing reads the sprite's own premultiplied copy: nothing kept that could outlive it.
    if (software_) return DrawSoftware(sprite, flash, quad, color, kind);
    Draw(SpriteSource(sprite, flash), quad, color, kind);
}

// Makes the texture ahead of the first draw, so that the cost does not fall in that frame. The
// software route keeps no texture to prepare.
void Painter::Upload(const Sprite& sprite) {
    if (!software_) SpriteSource(sprite, false);
}

const Painter::Source& Painter::SpriteSource(const Sprite& sprite, bool flash) {
    Source& source = spriteTextures_[{&sprite, flash}];
    // The raster version tells whether the sprite's pixels were remade since this texture was
    // built.
    if (source.version == sprite.rasterVersion()) return source;
    SDL_Surface* surface = flash ? sprite.silhouette() : sprite.surface();
    // Freed before the null check, so a sprite that has lost its surface draws nothing rather than
    // its old picture.
    Free(source);
    if (!surface) return source;
    source = SourceOf(surface);
    source.version = sprite.rasterVersion();
    // A silhouette is not marked opaque, so it is always blended.
    source.opaque = !flash && sprite.opaque();
    return source;
}

void Painter::DrawSoftware(const Sprite& sprite, bool flash, const Quad& quad, Color color, Material::Kind kind) {
    // Only an untinted, fully opaque colour can use a ready-scaled copy. Comparing bytes lets
    // 0.999 count as 1, since it rounds to 255. Normal is required, so flash is false past the
    // next check.
    const bool plain = kind == Material::Kind::Normal && ToByte(color.r) == 255 && ToByte(color.g) == 255 &&
                       ToByte(color.b) == 255 && ToByte(color.a) == 255;
    if (!plain || !ScaledCopy::Suits(quad, width_, height_))
        return Draw(sprite.premultiplied(flash, blueFirst_), quad, color, kind);
    ScaledCopy& copy = copies_[{&sprite, flash}];
    if (copy.Wants(sprite.rasterVersion(), quad)) {
        // Drawn from the copy, the sprite need not keep its own pixels meanwhile.
        const std::unique_ptr<PremultipliedImage> taken = sprite.ReleasePixels(flash, blueFirst_);
        // The released pixels live only for this call; when none were released, the sprite's kept
        // ones are read.
        copy.Make(*software_, taken ? *taken : sprite.premultiplied(flash, blueFirst_), sprite.rasterVersion(), quad);
    }
    // When the copy cannot be laid for this quad, the sprite is drawn from its full pixels, so it
    // still appears.
    if (copy.Lay(*software_, quad)) ++quadsDrawn_;
    else Draw(sprite.premultiplied(flash, blueFirst_), quad, color, kind);
}

void Painter::DrawImage(const RuntimeImage& image, const Quad& quad, Color color, Material::Kind kind) {
    if (!image.surface) return;
    auto it = imageTextures_.find(image.id);
    // The picture is built once per id: later changes to the surface's pixels show only under a
    // new id.
    if (it == imageTextures_.end()) it = imageTextures_.emplace(image.id, SourceOf(image.surface)).first;
    // Marks the picture as needed this frame; EndFrame frees those without the mark.
    it->second.used = true;
    Draw(it->second, quad, color, kind);
}

void Painter::FillQuad(const Quad& quad, Color color, Material::Kind kind) {
    Draw(white_, quad, color, kind);
}

void Painter::Draw(const Source& source, const Quad& quad, Color color, Material::Kind kind) {
    if (source.image) Draw(*source.image, quad, color, kind);
    else if (source.texture) Draw(source.texture, source.opaque, quad, color, kind);
}

void Painter::Draw(const PremultipliedImage& image, const Quad& quad, Color color, Material::Kind kind) {
    const SoftwareRasteriser::Tint tint = TintOf(color);
    // Fully transparent draws are dropped for additive light too, and do not count as drawn quads.
    if (tint.a == 0) return;
    software_->Draw(image, quad, tint, kind == Material::Kind::Additive);
    ++quadsDrawn_;
}

void Painter::Draw(SDL_Texture* texture, bool opaque, const Quad& quad, Color color, Material::Kind kind) {
    Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    // Quads are rotated, scaled and possibly mirrored rectangles: drawn as a rotated copy,
    // which the GPU does exactly (SDL's software triangle filler does not).
    Vec2 across = quad[1] - quad[0], up = quad[3] - quad[0];
    // Corners 1 and 3 are the neighbours of corner 0, and a negative cross product means they run
    // clockwise. For across (-10, 0) and up (0, 5) it is -50: across is turned to (10, 0), the
    // angle becomes 0, and the horizontal flip restores the mirroring.
    bool mirrored = across.x * up.y - across.y * up.x < 0;
    if (mirrored) across = -across;
    float width = across.Length(), height = up.Length();
    // A quad squeezed to nothing has no usable direction to take the angle from.
    if (width < 1e-3f || height < 1e-3f) return;
    Vec2 centre = (quad[0] + quad[2]) * 0.5f;
    // The unrotated rectangle, with its top edge measured from above: in a frame 600 high, a
    // centre at y 100 and a height of 40 give a top of 480.
    SDL_FRect target{centre.x - width * 0.5f, static_cast<float>(height_) - centre.y - height * 0.5f, width, height};
    // Screen y runs up, SDL's runs down: counter-clockwise here is clockwise there.
    double degrees = -std::atan2(across.y, across.x) * kDegreesPerRadian;
    // Nothing shows through an opaque picture at full alpha, so blending can be turned off without
    // changing the result.
    const bool plain = opaque && kind == Material::Kind::Normal && alpha == 255;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : BlendOf(kind));
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // The null centre makes SDL turn the rectangle about its middle, which is why the target was
    // built round the quad's centre.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, degrees, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++quadsDrawn_;
}

void Painter::SetView(int x, int y, int width, int height) {
    // The left edge is stored before it serves as the lower bound for the right one, so a view
    // wholly off the frame becomes empty rather than inverted.
    viewX0_ = std::clamp(x, 0, width_), viewX1_ = std::clamp(x + width, viewX0_, width_);
    // Turns a bottom-left origin into rows from the top: in a frame 600 high, y 0 and height 200
    // become rows 400 to 600.
    viewY0_ = std::clamp(height_ - y - height, 0, height_), viewY1_ = std::clamp(height_ - y, viewY0_, height_);
    // Drops any clip left from the view before, so a caller sets its clip after the view.
    SetClip(nullptr);
}

// Narrows drawing to the part of a rectangle inside the current view; null restores the whole
// view. Only two opposite corners are read, so the rectangle is taken as upright.
void Painter::SetClip(const Quad* rect) {
    int x0 = viewX0_, y0 = viewY0_, x1 = viewX1_, y1 = viewY1_;
    if (rect) {
        const float left = std::min((*rect)[0].x, (*rect)[2].x), right = std::max((*rect)[0].x, (*rect)[2].x);
        const float bottom = std::min((*rect)[0].y, (*rect)[2].y), top = std::max((*rect)[0].y, (*rect)[2].y);
        x0 = std::max(x0, static_cast<int>(left)), x1 = std::min(x1, static_cast<int>(right));
        y0 = std::max(y0, static_cast<int>(height_ - top)), y1 = std::min(y1, static_cast<int>(height_ - bottom));
    }
    // A clip outside the view becomes empty: view 0 to 100 with rectangle 150 to 200 gives 150 to
    // 100, corrected to 150 to 150.
    x1 = std::max(x0, x1), y1 = std::max(y0, y1);
    if (software_) return software_->SetClip(x0, y0, x1, y1);
    const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, whole ? nullptr : &clip);
}

void Painter::EndFrame() {
    if (software_) HandOver();
    // A copy not drawn in a frame is let go: its sprite may be gone, and so may its memory.
    for (auto it = copies_.begin(); it != copies_.end();) it = it->second.TakeUsed() ? std::next(it) : copies_.erase(it);
    // A picture lasts through frames that draw it and goes at the end of the first that does not.
    // The mark is cleared on those kept, so each frame has to earn it again.
    for (auto it = imageTextures_.begin(); it != imageTextures_.end();) {
        if (!it->second.used) {
            Free(it->second);
            it = imageTextures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

Uint32 Painter::FrameFormat() const { return blueFirst_ ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32; }

void Painter::HandOverToWindow() {
    if (inPlace_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // A window resized in mid-frame no longer matches the drawn size, so that frame is skipped
    // rather than written out of bounds.
    if (!surface || surface->w != software_->width() || surface->h != software_->height()) return;
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_ConvertPixels(surface->w, surface->h, FrameFormat(), software_->pixels(), software_->pitch(),
                          surface->format->format, surface->pixels, surface->pitch) != 0)
        Log::Error(std::string("cannot hand the frame over: ") + SDL_GetError());
    if (locked) SDL_UnlockSurface(surface);
}

void Painter::HandOver() {
    if (window_) return HandOverToWindow();
    int w = software_->width(), h = software_->height();
    if (w <= 0 || h <= 0) return;
    int tw = 0, th = 0;
    // The texture is kept between frames and made anew only when the frame's size changes.
    if (frame_ && (SDL_QueryTexture(frame_, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (!frame_) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!frame_) {
            Log::Error(std::string("cannot hand the frame over: ") + SDL_GetError());
            return;
        }
        // The frame replaces what the target held, and its alpha must not mix the two.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(frame_, nullptr, software_->pixels(), software_->pitch());
    // A clip still set on the renderer would cut off part of the frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    // Callers read the target surface straight after the frame.
    SDL_RenderFlush(renderer_);
}

bool Painter::SavePng(const std::string& path) const {
    SDL_Surface* shot = nullptr;
    std::string error;
    if (software_) {
        // Wraps the rasteriser's pixels without copying them, so freeing this surface leaves the
        // frame intact.
        shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(software_->pixels()), software_->width(),
                                                  software_->height(), 32, software_->pitch(), FrameFormat());
    } else {
        shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        // The renderer's frame has to be read back; if that fails, the surface is freed and set to
        // null, so the one check below covers both failures.
        if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
            SDL_FreeSurface(std::exchange(shot, nullptr));
    }
    if (!shot) error = "cannot write the screenshot " + path + ": " + SDL_GetError();
    const bool ok = shot && PngFile::Save(*shot, path, error);
    if (!ok) Log::Error(error);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
