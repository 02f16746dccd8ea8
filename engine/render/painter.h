// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/material.h"
#include "engine/render/scaled_copy.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite;

// An image made at run time (rendered text): the painter keeps one texture per id and
// drops it once the image is no longer drawn.
struct RuntimeImage {
    SDL_Surface* surface = nullptr;
    uint64_t id = 0;

    static uint64_t NextId();
};

// Draws textured quads into an SDL renderer (a window's, or a software one over a surface),
// or straight into a window's surface. Coordinates are screen pixels with the origin at the
// bottom left. Without a GPU the frame is drawn in memory by the painter itself and handed
// over at the end of the frame.
class Painter {
public:
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    using Quad = std::array<Vec2, 4>;

    explicit Painter(SDL_Renderer* renderer);
    // Draws with the software rasteriser and copies each frame into the window's surface.
    explicit Painter(SDL_Window* window);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return renderer_; }

    // `covered`: what is drawn first paints every pixel, so a software frame is not cleared.
    void BeginFrame(Color clear, bool covered = false);
    // The sprite's bottom-left pixel lands on the quad's first corner.
    void DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Material::Kind kind);
    void DrawImage(const RuntimeImage& image, const Quad& quad, Color color, Material::Kind kind = Material::Kind::Normal);
    void FillQuad(const Quad& quad, Color color, Material::Kind kind = Material::Kind::Normal);
    // Hands the sprite's raster to the GPU now rather than at its first drawing, so that a
    // scene made ready over frames does not send all of its sprites in its first frame.
    void Upload(const Sprite& sprite);
    // Limits drawing to a rectangle (its corners' bounds) inside the view; null: the whole view.
    void SetClip(const Quad* rect);
    // The part of the frame drawing may reach until the next BeginFrame, which resets it to
    // the whole frame; pixels from the bottom left.
    void SetView(int x, int y, int width, int height);
    // Hands a software frame over to the renderer's target; frees textures of runtime images
    // not drawn since the last call.
    void EndFrame();
    // Writes what has been drawn so far; false (logged) on failure.
    bool SavePng(const std::string& path) const;
    // Counts of the last frame, for benchmarks.
    int quadsDrawn() const { return quadsDrawn_; }

private:
    // What one image is drawn from: a texture for a GPU renderer, premultiplied pixels for software.
    struct Source {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<PremultipliedImage> image;
        bool used = true;
        // Every pixel opaque: drawn plainly over, without blending, it looks the same and
        // costs a GPU that draws on the processor (a browser's fallback) far less.
        bool opaque = false;
        int version = -1;  // of the sprite's raster it was made from; -1: not made yet
    };
    Source SourceOf(SDL_Surface* surface);
    // The sprite's texture, made anew when its raster changed.
    const Source& SpriteSource(const Sprite& sprite, bool flash);
    void Free(Source& source);
    void Draw(const Source& source, const Quad& quad, Color color, Material::Kind kind);
    // A large upright backdrop is laid from a copy made at its drawn size.
    void DrawSoftware(const Sprite& sprite, bool flash, const Quad& quad, Color color, Material::Kind kind);
    void Draw(const PremultipliedImage& image, const Quad& quad, Color color, Material::Kind kind);
    void Draw(SDL_Texture* texture, bool opaque, const Quad& quad, Color color, Material::Kind kind);
    // Copies the software frame into the renderer's target, or the window's surface.
    void HandOver();
    void HandOverToWindow();
    void MakeWhite();
    // The software rasteriser's tint of a colour, in the frame's order of channels.
    SoftwareRasteriser::Tint TintOf(Color color) const;
    // The software frame's SDL pixel format.
    uint32_t FrameFormat() const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SoftwareRasteriser> software_;
    SDL_Texture* frame_ = nullptr;  // carries the software frame into the renderer
    Source white_;
    int width_ = 0, height_ = 0;
    int viewX0_ = 0, viewY0_ = 0, viewX1_ = 0, viewY1_ = 0;  // rows from the top
    int quadsDrawn_ = 0;
    // The software frame is blue, green, red, alpha (a window's surface of that order), not red first.
    bool blueFirst_ = false;
    bool inPlace_ = false;  // drawn straight into the window's surface
    std::map<std::pair<const Sprite*, bool>, Source> spriteTextures_;  // by sprite and silhouette
    std::unordered_map<uint64_t, Source> imageTextures_;
    std::map<std::pair<const Sprite*, bool>, ScaledCopy> copies_;  // by sprite and silhouette
};

}  // namespace engine
