// SPDX-License-Identifier: GPL-3.0-or-later
// A shipped level as the game runs it: loading it, its frames in play (with the heap
// allocations they make), and a frame drawn into a window without a GPU, the copy to the
// window's surface included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/level_state.h"
#include "engine/render/window.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/flown_level.h"
#include "tests/support/level_run.h"

namespace {

using testing_support::LevelRun;

// Past the start: the ship is in, the guns fire, the first wave is on the board.
constexpr int kWarmUpFrames = 600;
// Everything a level's play needs is made by the end of its first second.
constexpr int kFirstSecond = 60;

void LevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        LevelRun run(1);
        run.Step();
    }
}
BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond);

// Levels 1, 20 and 40 flown by the game's autopilot, the ship invincible, from the end of the
// first second on (the steering's own cost included, its allocations not). Fails when any
// frame allocates through operator new, objects made or not: the copies come from pools made
// at load. The C libraries' own allocations (the font renderer laying out a text it has not
// measured, an audio stream opening) are counted apart.
void LevelFrame(benchmark::State& state) {
    auto run = std::make_unique<testing_support::FlownLevel>(static_cast<int>(state.range(0)));
    for (int i = 0; i < kFirstSecond; ++i) run->Step();
    const engine::World& world = run->run().world();
    std::int64_t allocations = 0, allocatingFrames = 0, cAllocations = 0;
    std::uint64_t objects = 0;
    // Once the level is won (its messages, the score recorded, the finale) or the next one is
    // asked for: the level's end makes what it shows, and loading a scene may allocate.
    bool over = false;
    for (auto _ : state) {
        const std::uint64_t madeBefore = world.objectsMade();
        run->Steer();
        counting_allocator::Start();
        run->Advance();
        const counting_allocator::Counts made = counting_allocator::StopBoth();
        if ((over = over || world.loadPending() || Kite::LevelState::IsLevelWon(world))) continue;
        allocations += made.made;
        allocatingFrames += made.made > 0;
        cAllocations += made.cMalloc;
        objects += world.objectsMade() - madeBefore;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations per frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocating frames %"] = 100.0 * static_cast<double>(allocatingFrames) / frames;
    state.counters["C allocations per frame"] = static_cast<double>(cAllocations) / frames;
    state.counters["objects made per frame"] = static_cast<double>(objects) / frames;
    state.counters["frames per second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    if (allocations != 0)
        state.SkipWithError(("frames after the first second allocate " + std::to_string(allocations) + " times").c_str());
}
BENCHMARK(LevelFrame)->Arg(1)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(3600);

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A level's game step as a flown level takes it, from the end of the first second until the
// next level is asked for: the autopilot's steering is left out, and each step is timed in
// this thread's processor time, so other work on the machine weighs little. The time column
// is the mean step; the counters say how many steps a second that is, and how far the worst
// step stands above the median one.
void LevelStep(benchmark::State& state) {
    testing_support::FlownLevel run(static_cast<int>(state.range(0)));
    for (int i = 0; i < kFirstSecond; ++i) run.Step();
    const engine::World& world = run.run().world();
    std::vector<double> steps;
    steps.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        if (world.loadPending()) {
            state.SetIterationTime(0);
            continue;
        }
        run.Steer();
        const double started = ProcessorSeconds();
        run.Advance();
        const double took = ProcessorSeconds() - started;
        state.SetIterationTime(took);
        if (!world.loadPending()) steps.push_back(took);
    }
    if (steps.empty()) return;
    double total = 0;
    for (double s : steps) total += s;
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    state.counters["steps per second"] = static_cast<double>(steps.size()) / total;
    state.counters["median us"] = 1e6 * median;
    state.counters["worst us"] = 1e6 * steps.back();
    state.counters["worst / median"] = steps.back() / median;
    state.counters["steps"] = static_cast<double>(steps.size());
}
BENCHMARK(LevelStep)->DenseRange(1, 40)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3600);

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
