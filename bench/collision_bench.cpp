// SPDX-License-Identifier: GPL-3.0-or-later
// Per-frame cost of N moving sprites tested against the ship, as the ship's collision pass
// does it: visibility, world boxes of parented sprites, the box tests.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/game_behaviour.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace {

// Drifts across a field that wraps, like a rock.
class Rock final : public Kite::GameBehaviour {
public:
    engine::Vec3 velocity;
    void OnFrame() override {
        engine::SceneObject& o = object();
        engine::Vec3 p = o.relativePosition() + velocity * static_cast<float>(world().clock().frameSeconds);
        // A rock past one edge re-enters at the opposite one with its overshoot kept: x = 8.1
        // becomes -7.9. A single correction is enough only while a step is shorter than the field.
        if (p.x > 8) p.x -= 16;
        if (p.x < -8) p.x += 16;
        if (p.y > 4.5f) p.y -= 9;
        if (p.y < -4.5f) p.y += 9;
        o.SetRelativePosition(p);
    }
};

// Runs the collision pass from its own OnFrame, so the pass is timed as part of world.Step.
class Ship final : public Kite::GameBehaviour {
public:
    // Borrowed, not owned; it must be set before the first step, because OnFrame dereferences it
    // unchecked.
    std::vector<Kite::GameBehaviour*>* rocks = nullptr;
    int hits = 0;
    void OnFrame() override { UpdateCollisions(*rocks, kId); }
    void OnCollision(Kite::GameBehaviour*, const std::string&) override { ++hits; }
    static inline const std::string kId{"Rocks"};
};

// Builds one field of state.range(0) rocks and one ship, then times whole world steps, so the
// rocks' own movement is in the figure along with the collision pass. Nothing is drawn.
void CollidingSprites(benchmark::State& state) {
    engine::WorldSettings settings;
    settings.assetRoots = {STARWRAP_ASSETS};
    engine::World world(settings);
    engine::RenderSystem render(world);
    world.CreateObject("Camera").Add<engine::Camera>().halfHeight = 5;
    const engine::Sprite* rockSprite = world.assets().Get<engine::Sprite>("asteroid_small_0");
    // The rocks ride a field that turns slowly, so every world box goes through a parent.
    engine::SceneObject& field = world.CreateObject("Field");
    std::vector<Kite::GameBehaviour*> rocks;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& o = world.CreateObject("Rock", &field);
        // Relative to the field, within the same limits at which Rock wraps.
        o.SetRelativePosition({world.random().RealBetween(-8, 8), world.random().RealBetween(-4.5f, 4.5f), 0});
        o.Add<engine::SpriteRenderer>().sprite = rockSprite;
        auto& rock = o.Add<Rock>();
        rock.velocity = {world.random().RealBetween(-2, 2), world.random().RealBetween(-2, 2), 0};
        rocks.push_back(&rock);
    }
    engine::SceneObject& shipObject = world.CreateObject("Ship");
    shipObject.Add<engine::SpriteRenderer>().sprite = world.assets().Get<engine::Sprite>("ship");
    Ship& ship = shipObject.Add<Ship>();
    ship.rocks = &rocks;
    // These steps run before the timed loop, so work done only in the first frames stays out of
    // the result.
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    for (auto _ : state) {
        // The turn is part of the timed iteration too.
        field.SetRelativeRotation(field.relativeRotation() * engine::Quat::AboutZ(0.01f));
        world.Step(1.0 / 60);
    }
    // Divides the total by the number of iterations.
    state.counters["hits per frame"] = benchmark::Counter(ship.hits, benchmark::Counter::kAvgIterations);
    // Inverting the rate gives seconds per sprite per frame: 1000 sprites at 2 ms a frame come to
    // 0.000002 s.
    state.counters["per sprite"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(CollidingSprites)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
