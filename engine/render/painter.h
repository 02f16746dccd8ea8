#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/material.h"

struct SDL_Renderer;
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

// Draws textured quads into an SDL renderer (a window's, or a software one over a surface).
// Coordinates are screen pixels with the origin at the bottom left.
class Painter {
public:
    // Corners in order: bottom-left, bottom-right, top-right, top-left.
    using Quad = std::array<Vec2, 4>;

    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* sdl() const { return renderer_; }

    void BeginFrame(Color clear);
    // The sprite's bottom-left pixel lands on the quad's first corner.
    void DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Material::Kind kind);
    void DrawImage(const RuntimeImage& image, const Quad& quad, Color color, Material::Kind kind = Material::Kind::Normal);
    void FillQuad(const Quad& quad, Color color, Material::Kind kind = Material::Kind::Normal);
    void SetClip(const Quad* rect);
    // Frees textures of runtime images not drawn since the last call.
    void EndFrame();
    // Writes what has been drawn so far; false (logged) on failure.
    bool SavePng(const std::string& path) const;
    // Counts of the last frame, for benchmarks.
    int quadsDrawn() const { return quadsDrawn_; }

private:
    SDL_Texture* TextureOf(SDL_Surface* surface);
    void Draw(SDL_Texture* texture, const Quad& quad, Color color, Material::Kind kind);

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    int width_ = 0, height_ = 0;
    int quadsDrawn_ = 0;
    std::unordered_map<const void*, SDL_Texture*> spriteTextures_;
    struct Cached {
        SDL_Texture* texture;
        bool used;
    };
    std::unordered_map<uint64_t, Cached> imageTextures_;
};

}  // namespace engine
