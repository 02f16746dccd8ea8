// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/threat_memory.h"
#include "enemies/alien_bullet.h"
#include "tests/support/combat_world.h"

namespace {

// The autopilot's reaction time rests on how long each threat has been on screen.
TEST(ThreatMemoryTest, CountsTheFramesEachThreatHasBeenSeenAndForgetsOneOutOfSight) {
    testing_support::CombatWorld arena;
    AlienBullet& bullet = arena.Make<AlienBullet>("Alien Bullet", {0, 0, 0}, 10);
    AlienBullet& other = arena.Make<AlienBullet>("Alien Bullet", {1, 0, 0}, 10);
    app::ThreatMemory memory;
    memory.Begin(100);
    memory.Keep(bullet);
    EXPECT_EQ(memory.SeenFor(bullet), 0) << "new this frame";
    for (long frame = 101; frame <= 115; ++frame) {
        memory.Begin(frame);
        bullet.object().SetPosition({0.1f * static_cast<float>(frame - 100), 0, 0});
        memory.Keep(bullet);
        if (frame >= 110) memory.Keep(other);
    }
    EXPECT_EQ(memory.SeenFor(bullet), 15);
    EXPECT_EQ(memory.SeenFor(other), 5) << "each threat from its own first sight";
    EXPECT_NEAR(memory.Moved(bullet).x, 0.1f, 1e-5f);
    EXPECT_EQ(memory.Moved(other).x, 0) << "it stood still";
    // A frame without it (back in its pool, or off screen), then seen again: new again.
    memory.Begin(116);
    memory.Keep(other);
    memory.Begin(117);
    memory.Keep(bullet);
    memory.Keep(other);
    EXPECT_EQ(memory.SeenFor(bullet), 0);
    EXPECT_EQ(memory.Moved(bullet).x, 0) << "no movement from before it was lost";
    EXPECT_EQ(memory.SeenFor(other), 7);
}

}  // namespace
