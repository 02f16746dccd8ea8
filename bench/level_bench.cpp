// A shipped level as the game runs it: loading it, its steady frames (with the heap
// allocations they make, which must be none), and a drawn frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/offscreen_target.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/level_run.h"

namespace {

using testing_support::LevelRun;

// Past the start: the ship is in, the guns fire, the first wave is on the board.
constexpr int kWarmUpFrames = 600;

void LevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        LevelRun run(1);
        run.Step();
    }
}
BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond);

void LevelFrame(benchmark::State& state) {
    auto run = std::make_unique<LevelRun>(1);
    for (int i = 0; i < kWarmUpFrames; ++i) run->Step();
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        counting_allocator::Start();
        run->Step();
        allocations += counting_allocator::Stop();
        ++frames;
    }
    state.counters["allocations per frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames per second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (allocations != 0) state.SkipWithError("steady frames allocate");
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void DrawnLevelFrame(benchmark::State& state) {
    LevelRun run(1);
    for (int i = 0; i < kWarmUpFrames; ++i) run.Step();
    engine::OffscreenTarget target(1280, 720);
    for (auto _ : state) {
        run.Step();
        run.render().Draw(target.painter());
    }
    state.counters["quads"] = target.painter().quadsDrawn();
}
BENCHMARK(DrawnLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
