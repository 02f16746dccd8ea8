// SPDX-License-Identifier: GPL-3.0-or-later
// Frame cost of a busy board: 2,000 spinning sprites, with and without drawing.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <cstdlib>
#include <SDL_image.h>

#include "engine/render/camera.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

namespace {

// Measures the cost of one frame over the same board twice: HeadlessFrame steps the world alone,
// and DrawnFrame steps it and then paints it into an offscreen target, so the difference between
// the two is the price of drawing. Board fills a world with a camera and the sprites, and each
// sprite carries a Drifter that moves it on every step. Building the board happens before the
// timed loop and stays out of the result. main prepares SDL first, then hands over to the
// benchmark library.
constexpr int kSprites = 2000;

// Turns and drifts like an asteroid, so transforms, bounds and visibility change each frame.
class Drifter final : public engine::Component {
public:
    engine::Vec3 velocity;
    float spin = 0;
    void OnFrame() override {
        float dt = world().clock().frameSeconds;
        engine::SceneObject& o = object();
        engine::Vec3 p = o.position() + velocity * dt;
        // The field is 18 by 10 units, the same area the sprites are spawned in, so the density
        // holds however long the run is: x = 9.03 becomes -8.97.
        if (p.x > 9) p.x -= 18;
        if (p.x < -9) p.x += 18;
        if (p.y > 5) p.y -= 10;
        if (p.y < -5) p.y += 10;
        o.SetPosition(p);
        o.SetRelativeRotation(o.relativeRotation() * engine::Quat::AboutZ(spin * dt));
    }
};

struct Board {
    Board() : render(world) {
        world.CreateObject("Camera").Add<engine::Camera>();
        const char* names[] = {"asteroid_small_0", "asteroid_medium_1", "spark", "alien_bullet", "exhaust_puff"};
        for (int i = 0; i < kSprites; ++i) {
            auto& o = world.CreateObject("Sprite");
            o.SetPosition({world.random().RealBetween(-9, 9), world.random().RealBetween(-5, 5), 0});
            auto& r = o.Add<engine::SpriteRenderer>();
            // The two remainders are independent, giving 15 pairings of sprite and draw order; i =
            // 7 gets "spark" at order 1.
            r.sprite = world.assets().Get<engine::Sprite>(names[i % 5]);
            r.drawOrder = i % 3;
            auto& d = o.Add<Drifter>();
            d.velocity = {world.random().RealBetween(-2, 2), world.random().RealBetween(-2, 2), 0};
            d.spin = world.random().RealBetween(-180, 180);
        }
    }
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS};
        return s;
    }
    // Must stay declared before render: members are built in this order and destroyed in reverse,
    // and render is constructed from the world.
    engine::World world{Settings()};
    engine::RenderSystem render;
};

void HeadlessFrame(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.world.Step(1.0 / 60);
    // Counts sprites rather than frames, so ten iterations report 20,000 items.
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond);

void DrawnFrame(benchmark::State& state) {
    Board board;
    engine::OffscreenTarget target(1280, 720);
    for (auto _ : state) {
        board.world.Step(1.0 / 60);
        board.render.Draw(target.painter());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["quads"] = target.painter().quadsDrawn();
}
BENCHMARK(DrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out by hand because the video driver has to be chosen before SDL starts. The final 0 of
// setenv leaves a driver already set in the environment alone.
int main(int argc, char** argv) {
    // The drawn frames go into a window's surface; with no display, SDL's stand-in one.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
