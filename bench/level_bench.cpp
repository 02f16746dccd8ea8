// SPDX-License-Identifier: GPL-3.0-or-later
// A shipped level as the game runs it: loading it, its frames in play (with the heap
// allocations they make: none in the median frame), and a frame drawn into a window without
// a GPU, the copy to the window's surface included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/window.h"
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
    std::vector<std::int64_t> perFrame;
    perFrame.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        counting_allocator::Start();
        run->Step();
        perFrame.push_back(counting_allocator::Stop());
    }
    const auto frames = static_cast<double>(perFrame.size());
    const auto allocating = std::count_if(perFrame.begin(), perFrame.end(), [](std::int64_t n) { return n > 0; });
    std::nth_element(perFrame.begin(), perFrame.begin() + perFrame.size() / 2, perFrame.end());
    const std::int64_t median = perFrame[perFrame.size() / 2];
    state.counters["median allocations"] = static_cast<double>(median);
    // The frames that allocate make objects (debris, a beam) or change a score text.
    state.counters["allocating frames %"] = 100.0 * static_cast<double>(allocating) / frames;
    state.counters["frames per second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    if (median != 0) state.SkipWithError(("a steady frame allocates " + std::to_string(median) + " times").c_str());
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void DrawnLevelFrame(benchmark::State& state) {
    LevelRun run(1);
    for (int i = 0; i < kWarmUpFrames; ++i) run.Step();
    engine::Window window("bench", {}, false);
    for (auto _ : state) {
        run.Step();
        run.render().Draw(window.painter());
        window.Present();
    }
    state.counters["quads"] = window.painter().quadsDrawn();
}
BENCHMARK(DrawnLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
