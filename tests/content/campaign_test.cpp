// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/scene/data_check.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "flow/alien_spawner.h"
#include "flow/bosses_instantiater.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"

namespace {

// The forty shipped levels as the data check and a level designer see them.
class CampaignTest : public ::testing::Test {
protected:
    // Static, because the initializer of world calls it while the fixture is still being built.
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        return s;
    }

    // The part of a level that the ramp test compares. waves is a multiset, so two spawners with
    // equal numbers count as two entries, while kinds holds each template name once.
    struct Level {
        // What each spawner serving the level brings: its template and its numbers.
        std::multiset<std::string> waves;
        std::set<std::string> kinds;
        int copies = 0;
        std::string boss;
    };

    // index counts from 0 and must belong to scene, because it picks both the boss and the
    // spawners that serve the level: index 7 reads bosses[7 / 5], which is bosses[1]. Only strings
    // and numbers are put in the result, so it does not depend on the objects in roots.
    Level Load(int index, const std::string& scene) {
        Level level;
        auto roots = engine::SceneLoader(world).LoadScene(scene);
        for (auto& root : roots)
            engine::World::ForEachIn(*root, [&](engine::SceneObject& o) {
                // When the list is too short or the entry is null, boss stays empty and the
                // comparison with "Boss N" fails instead of reading past the end.
                if (auto* bosses = o.Get<BossesInstantiater>())
                    if (static_cast<size_t>(index / 5) < bosses->bosses.size() && bosses->bosses[index / 5])
                        level.boss = bosses->bosses[index / 5]->name();
                for (const Spawner* s : o.GetAll<Spawner>()) {
                    // A spawner without a template, or one that does not serve this index at its
                    // difficulty, adds neither a wave nor a copy.
                    if (!s->source || !Spawner::Serves(s->levels, s->difficulty, index)) continue;
                    std::string alien;
                    // The alien's own numbers join the key, so two waves that differ only in
                    // reflex, speed or bullet delay still count as different.
                    if (auto* a = dynamic_cast<const AlienSpawner*>(s))
                        alien = " " + std::to_string(a->reflex) + " " + std::to_string(a->maxSpeed) + " " +
                                std::to_string(a->bulletsDelay);
                    level.waves.insert(s->source->name() + " " + std::to_string(s->objects) + "x" +
                                       std::to_string(s->waves) + " " + std::to_string(s->delay) + alien);
                    level.kinds.insert(s->source->name());
                    // Four objects in three waves are written as "4x3" in the key and add 12
                    // copies here.
                    level.copies += s->objects * s->waves;
                }
            });
        return level;
    }

    engine::World world{Settings()};
};

TEST_F(CampaignTest, TheShippedDataPassesTheCheck) {
    std::vector<std::string> problems = engine::DataCheck::Run(world);
    // All problems are joined into one text, so a single failing run shows the whole list.
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(CampaignTest, FortyLevelsRampInEightGroupsEachClosedByItsOwnBoss) {
    auto* manager = world.Template("Level Manager")->Get<LevelManager>();
    // The loop reads levels[0] to levels[39], so any other count has to end the test here.
    ASSERT_EQ(manager->Count(), 40);
    std::map<std::string, int> introduced;
    // Starts out empty, which means that the first level has to bring at least one wave to differ
    // from it.
    Level before;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_EQ(manager->levels[i], "Level " + std::to_string(i + 1));
        Level level = Load(i, manager->levels[i]);
        EXPECT_EQ(level.boss, "Boss " + std::to_string(i / 5 + 1));
        EXPECT_NE(level.waves, before.waves) << "a level is never the one before it again";
        // The first level of a group is left out, so the copies may drop from i = 4 to i = 5 but
        // not from i = 5 to i = 6.
        if (i % 5 != 0) { EXPECT_GE(level.copies, before.copies) << "each grade of a group brings at least as much"; }
        // emplace leaves an existing entry alone, so the number kept is that of the first level
        // with this kind: one first met at i = 5 stays at 6.
        for (const std::string& kind : level.kinds) introduced.emplace(kind, i + 1);
        before = level;
    }
    // Each kind of enemy comes in with its own group.
    EXPECT_EQ(introduced["Asteroid - 1"], 1);
    EXPECT_LE(introduced["Alien - Saucer"], 10);
    // Numbers counted from 1: 6, 11, 16, 21 and 26 open the second to the sixth group of five.
    EXPECT_EQ(introduced["Alien - Drone"], 6);
    EXPECT_EQ(introduced["Alien - Hunter"], 11);
    EXPECT_EQ(introduced["Missile"], 16);
    EXPECT_EQ(introduced["Space Mine"], 21);
    EXPECT_EQ(introduced["Attacker Laser"], 26);
}

}  // namespace
