// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/field_setter.h"
#include "enemies/boss.h"
#include "enemies/pickup.h"
#include "flow/bosses_instantiater.h"
#include "player/player.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

// Each boss's own scene, the ship made invincible from the command line's way in: within two
// minutes of the ship's automatic fire the boss goes, scoring its points, and its pickup appears.
TEST(BossScenesTest, EachBossFallsToAnInvincibleShipAndLeavesItsPickup) {
    for (int n = 1; n <= 8; ++n) {
        std::string name = "Boss " + std::to_string(n);
        SCOPED_TRACE(name);
        CombatWorld arena;
        arena.world.screen() = {1280, 720};
        arena.world.LoadSceneNow(name);
        app::FieldSetter::Apply(arena.world, "/Arena Kit/Player Ship:Player.collisionData.invincible=true");
        ASSERT_EQ(Boss::bosses(arena.world).size(), 1u);
        auto* boss = static_cast<Boss*>(Boss::bosses(arena.world)[0]);
        // Points and pickup name are copied before the fight, because the boss is gone by the time
        // they are compared.
        int points = boss->collisionData.points;
        std::string pickup = boss->pickup->name() + "(Clone)";
        Player* player = Player::instance(arena.world);
        ASSERT_NE(player, nullptr);
        int frames = 0, scoreBefore = 0;
        // 120 * 60 is 7200 steps, two minutes at sixty a second. The loop ends early once the boss
        // list is empty.
        while (!Boss::bosses(arena.world).empty() && frames++ < 120 * 60) {
            // Taken again before each step, so after the loop it holds the score from just before
            // the boss fell, and points earned earlier in the fight don't count.
            scoreBefore = player->collisionData.score;
            arena.Steps(1);
        }
        ASSERT_TRUE(Boss::bosses(arena.world).empty()) << "still fighting after two minutes";
        // At least, not exactly, since something else may score on the same frame.
        EXPECT_GE(player->collisionData.score - scoreBefore, points) << "the boss's points on the frame it fell";
        int left = Pickup::pickups(arena.world).IndexWhere([&](Kite::GameBehaviour& p) { return p.object().name() == pickup; });
        EXPECT_GE(left, 0) << pickup << " appears where the boss fell";
    }
}

// Inspects the template's entries as they stand, without loading a scene or stepping the world.
// Each entry must have its boss, projectiles, pickup, glow and health bar fill; a failed ASSERT
// ends the whole test, leaving later entries unchecked.
TEST(BossScenesTest, TheBossListServesEachGroupOfFiveLevelsWithItsOwnBoss) {
    CombatWorld arena;
    auto* bosses = arena.world.Template("Bosses")->Get<BossesInstantiater>();
    ASSERT_NE(bosses, nullptr);
    ASSERT_EQ(bosses->bosses.size(), 8u);
    std::set<std::string> sprites;
    for (auto& entry : bosses->bosses) {
        ASSERT_TRUE(entry);
        SCOPED_TRACE(entry->name());
        auto* boss = entry->Get<Boss>();
        ASSERT_NE(boss, nullptr);
        EXPECT_FALSE(boss->projectiles.empty());
        EXPECT_TRUE(boss->pickup && boss->pickup->Get<Pickup>());
        ASSERT_NE(entry->Find("Glow 1"), nullptr);
        EXPECT_NE(entry->Find("Healthbar/Fill"), nullptr);
        sprites.insert(entry->Get<engine::SpriteRenderer>()->sprite->name());
    }
    // The set keeps one copy of each sprite name, so two bosses sharing a sprite would leave 7.
    EXPECT_EQ(sprites.size(), 8u) << "no two bosses look alike";
}

}  // namespace
