// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of filtered drawing against nearest texels: the two rasterisers draw the same
// frames of spinning, drifting sprites, alternated frame by frame in one process, so a shared
// machine's load falls on both alike. Prints each one's median frame and the median of the
// per-frame ratios. Usage: raster-cost FRAMES WIDTH (the height is 9/16 of it, and the
// number of sprites keeps 2,000 to a 1280 × 720 frame).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/premultiplied_image.h"
#include "engine/render/software_rasteriser.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "quads.h"

namespace nearest {
void* Make(const std::vector<SDL_Surface*>& images, int width, int height);
void Draw(void* state, const std::vector<CostQuad>& quads);
}  // namespace nearest

namespace {
// The bench's board: these five sprites, spinning at up to half a turn a second.
struct Mover {
    int sprite;
    float x, y, angle, vx, vy, spin, halfWidth, halfHeight;
};

void Place(const Mover& m, CostQuad& q) {
    const float c = std::cos(m.angle), s = std::sin(m.angle);
    const float dx[4] = {-m.halfWidth, m.halfWidth, m.halfWidth, -m.halfWidth};
    const float dy[4] = {-m.halfHeight, -m.halfHeight, m.halfHeight, m.halfHeight};
    q.sprite = m.sprite;
    for (int i = 0; i < 4; ++i) q.corners[i][0] = m.x + dx[i] * c - dy[i] * s, q.corners[i][1] = m.y + dx[i] * s + dy[i] * c;
}

double Seconds(auto draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600, width = argc > 2 ? std::atoi(argv[2]) : 1280;
    const int height = width * 9 / 16, count = 2000 * width * height / (1280 * 720);
    if (frames < 1 || width < 64) return std::fprintf(stderr, "usage: raster-cost FRAMES WIDTH\n"), 2;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(0);
    engine::WorldSettings settings;
    settings.assetRoots = {STARWRAP_ASSETS};
    engine::World world{settings};
    std::vector<const engine::Sprite*> sprites;
    for (const char* name : {"asteroid_small_0", "asteroid_medium_1", "spark", "alien_bullet", "exhaust_puff"}) {
        const engine::Sprite* sprite = world.assets().Get<engine::Sprite>(name);
        if (!sprite) return std::fprintf(stderr, "no sprite %s\n", name), 1;
        sprites.push_back(sprite);
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Mover> movers;
    for (int i = 0; i < count; ++i) {
        const engine::Sprite& s = *sprites[i % 5];
        const float scale = 72.f / s.unitPixels();  // a camera ten units high on 720 lines, at any width
        movers.push_back({i % 5, unit(random) * width, unit(random) * height, unit(random) * 6.283f,
                          unit(random) * 4 - 2, unit(random) * 4 - 2, unit(random) * 6.283f - 3.1416f,
                          s.width() * scale / 2, s.height() * scale / 2});
    }
    std::vector<CostQuad> quads(movers.size());

    engine::SoftwareRasteriser filtered;
    filtered.Resize(width, height);
    std::vector<std::unique_ptr<engine::PremultipliedImage>> images;
    std::vector<SDL_Surface*> surfaces;
    for (const engine::Sprite* s : sprites) {
        images.push_back(std::make_unique<engine::PremultipliedImage>(*s->surface()));
        surfaces.push_back(s->surface());
    }
    void* reference = nearest::Make(surfaces, width, height);
    auto drawFiltered = [&] {
        filtered.Clear({10, 10, 30, 255});
        for (const CostQuad& q : quads) {
            engine::SoftwareRasteriser::Quad corners;
            for (int i = 0; i < 4; ++i) corners[i] = {q.corners[i][0], q.corners[i][1]};
            filtered.Draw(*images[q.sprite], corners, {}, false);
        }
    };

    std::vector<double> near, filt, ratio;
    for (int f = 0; f < frames; ++f) {
        for (size_t i = 0; i < movers.size(); ++i) Place(movers[i], quads[i]);
        // Each keeps its fastest of three, in turns that start with either.
        double n = 1e9, d = 1e9;
        for (int r = 0; r < 3; ++r) {
            if ((f + r) % 2) n = std::min(n, Seconds([&] { nearest::Draw(reference, quads); }));
            d = std::min(d, Seconds(drawFiltered));
            if ((f + r) % 2 == 0) n = std::min(n, Seconds([&] { nearest::Draw(reference, quads); }));
        }
        near.push_back(n * 1e3), filt.push_back(d * 1e3), ratio.push_back(d / n);
        for (Mover& m : movers) {
            // Across the frame and 20 pixels past each side, wrapping.
            auto wrap = [](float at, float by, int side) {
                return std::fmod(at + 20 + by + (side + 40), static_cast<float>(side + 40)) - 20;
            };
            m.x = wrap(m.x, m.vx, width), m.y = wrap(m.y, m.vy, height);
            m.angle += m.spin / 60;
        }
    }
    std::printf("%d x %d, %d sprites, %d frames: nearest %.2f ms, filtered %.2f ms, filtered / nearest %.3f\n", width,
                height, count, frames, Median(near), Median(filt), Median(ratio));
    SDL_Quit();
    return 0;
}
