// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"
#include "tests/support/level_run.h"

namespace {

// In a level under way nothing is allocated from one frame to the next: the frames that do
// allocate are the ones that make objects (the debris of a broken rock) or change a score
// text. A per-frame list come back would show in every frame.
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

}  // namespace
