// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/level_state.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/flown_level.h"
#include "tests/support/level_run.h"

namespace {

// In a level under way nothing is allocated from one frame to the next. A per-frame list
// come back would show in every frame.
TEST(SteadyPlayTest, MostFramesOfALevelInPlayAllocateNothing) {
    testing_support::LevelRun run(1);
    for (int frame = 0; frame < 1800; ++frame) run.Step();
    constexpr int kFrames = 300;
    int allocating = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        counting_allocator::Start();
        run.Step();
        if (counting_allocator::Stop() > 0) ++allocating;
    }
    EXPECT_LT(allocating, kFrames / 10);
}

// Past a level's first second everything its play needs is made: fonts opened and measured,
// pools of particles, score texts and of every template play copies filled, lists given their
// room. So no frame of the game allocates, whatever it makes (a wave's enemy, a broken rock's
// debris, a carried pickup, a boss's shot, a beam) and whatever the level brings (rocks;
// aliens and mines; the last group's hazards, boss and finale), the first kill, explosion,
// score text and pickup included. Play ends where the level is won (its end shows messages and
// records the score) or asks for the next one (loading a scene may allocate). The autopilot's own steering is not the game's and is left out.
TEST(SteadyPlayTest, AfterTheFirstSecondOfAFlownLevelNoFrameAllocates) {
    constexpr int kFirstSecond = 60, kFrames = 60 * 75;
    for (int level : {1, 20, 40}) {
        SCOPED_TRACE("level " + std::to_string(level));
        testing_support::FlownLevel run(level);
        for (int frame = 0; frame < kFirstSecond; ++frame) run.Step();
        const engine::World& world = run.run().world();
        const std::uint64_t madeAtStart = world.objectsMade();
        for (int frame = kFirstSecond; frame < kFrames; ++frame) {
            run.Steer();
            counting_allocator::Start();
            run.Advance();
            const std::int64_t allocations = counting_allocator::Stop();
            if (world.loadPending() || Kite::LevelState::IsLevelWon(world)) break;
            EXPECT_EQ(allocations, 0) << "frame " << frame;
        }
        // The level was played: waves came, rocks broke.
        EXPECT_GT(world.objectsMade() - madeAtStart, 10u);
    }
}

}  // namespace
