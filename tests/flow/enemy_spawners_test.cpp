// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "engine/scene/data_check.h"
#include "flow/alien_spawner.h"
#include "flow/asteroid_spawner.h"
#include "flow/game.h"
#include "player/stranded_pilot.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

using testing_support::CombatWorld;

// Runs asteroid and alien spawners in a CombatWorld and checks what their copies receive, when
// Game counts a level as finished, and what DataCheck says about badly filled spawners. Spawning
// builds a spawner from a template name and an object count, and returns it so a test can set
// further fields before stepping the arena. The data check tests use temporary assets and a world
// of their own instead.
template <class T>
T& Spawning(CombatWorld& arena, const std::string& source, int objects) {
    auto& o = arena.world.CreateObject("Spawner");
    // Switched off while the component is added and filled in, so the spawner first becomes active
    // with its source and object count already set.
    o.SetActivated(false);
    T& spawner = o.Add<T>();
    spawner.source = arena.world.Template(source);
    spawner.objects = objects;
    o.SetActivated(true);
    return spawner;
}

// The surprise list is dealt by a running index that carries on from wave to wave. With three
// objects a wave and the list {laser, none}, rocks 0 to 2 get laser, none, laser, and rock 3 opens
// the second wave with none; starting the list afresh would give it a laser.
TEST(EnemySpawnersTest, AnAsteroidSpawnerDealsItsSurprisesInTurnAcrossWaves) {
    CombatWorld arena;
    auto& spawner = Spawning<AsteroidSpawner>(arena, "Asteroid - 1", 3);
    spawner.waves = 2;
    engine::SceneObject* laser = arena.world.Template("Pickup - Laser");
    spawner.surprise = {laser, nullptr};
    std::vector<Asteroid*> made;
    for (int i = 0; i < 8 && made.size() < 5; ++i) {
        arena.Steps(1);
        // Rebuilt from the live list after every step, so the pointers checked below come from the
        // latest frame. Comparing by index relies on that list being in spawning order.
        made.clear();
        for (auto* rock : Asteroid::asteroids(arena.world)) made.push_back(static_cast<Asteroid*>(rock));
    }
    ASSERT_EQ(made.size(), 5u);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->surprise.get(), i % 2 == 0 ? laser : nullptr) << "rock " << i;
}

TEST(EnemySpawnersTest, AnAlienSpawnerHandsItsTunablesToEachAlien) {
    CombatWorld arena;
    auto& spawner = Spawning<AlienSpawner>(arena, "Alien - Hunter", 1);
    spawner.fire = false;
    spawner.reflex = 5;
    spawner.minSpeed = 6;
    spawner.maxSpeed = 7;
    spawner.bulletsDelay = 0.25f;
    spawner.bulletsSpeed = 9;
    arena.Steps(1);
    ASSERT_EQ(Alien::aliens(arena.world).size(), 1u);
    auto* alien = static_cast<Alien*>(Alien::aliens(arena.world)[0]);
    EXPECT_FALSE(alien->fire);
    EXPECT_EQ(alien->reflex, 5);
    EXPECT_EQ(alien->minSpeed, 6);
    EXPECT_EQ(alien->maxSpeed, 7);
    EXPECT_EQ(alien->bulletsDelay, 0.25f);
    EXPECT_EQ(alien->bulletsSpeed, 9);
    // The spawner was given no mode, so this value has to come from the alien's template.
    EXPECT_EQ(alien->mode, Alien::Mode::Directional) << "the template's own mode stays";
    engine::Vec3 at = alien->object().position();
    // One coordinate beyond 4.9 is enough, since an alien at the left or right edge may have any
    // height, and the other way round.
    EXPECT_TRUE(std::abs(at.x) > 4.9f || std::abs(at.y) > 4.9f) << "brought in at a screen edge";
}

TEST(EnemySpawnersTest, TheLevelIsNotFinishedWhileAnyListedEnemyLivesEvenInactive) {
    CombatWorld arena;
    // An arena without enemies already counts as finished, so the refusals in the loop come from
    // the enemies made below.
    EXPECT_TRUE(Game::GameIsFinished(arena.world));
    std::vector<engine::SceneObject*> enemies{&arena.Make<Alien>("Alien", {30, 0, 0}).object(),
                                              &arena.Make<Asteroid>("Rock", {0, 30, 0}).object(),
                                              &arena.Make<Boss>("Boss", {0, 0, 0}).object(),
                                              &arena.Make<StrandedPilot>("Pilot", {0, 0, 0}).object()};
    for (engine::SceneObject* enemy : enemies) {
        enemy->SetActivated(false);
        EXPECT_FALSE(Game::GameIsFinished(arena.world)) << enemy->name();
        arena.world.Destroy(enemy);
    }
    // A frame runs after the last Destroy before the level is tested again.
    arena.Steps(1);
    EXPECT_TRUE(Game::GameIsFinished(arena.world));
}

TEST(EnemySpawnersTest, TheDataCheckNamesASpawnerLevelListThatIsNotTwoDigitLevels) {
    testing_support::TempAssets assets;
    assets.Template("Thing", R"({"name": "Thing"})");
    auto spawner = [](const std::string& levels) {
        return R"({"type": "AsteroidSpawner", "source": {"template": "Thing"}, "levels": ")" + levels + "\"}";
    };
    // Levels may be parted by spaces or commas or run together: "01 02,0305" reads as 01, 02, 03
    // and 05.
    assets.Scene("good", R"({"objects": [{"name": "S", "components": [)" + spawner("01 02,0305") + "]}]}");
    // The two lists fail differently: "1 2 3" is not made of two-digit levels, while "05 41" is
    // well formed but 41 lies above 40.
    assets.Scene("bad", R"({"objects": [{"name": "S", "components": [)" + spawner("1 2 3") + "]}, " +
                            R"({"name": "T", "components": [)" + spawner("05 41") + "]}]}");
    engine::World world{assets.Settings()};
    std::vector<std::string> problems = engine::DataCheck::Run(world);
    // Stops on a wrong count, since the lines below index both entries.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("scenes/bad.json /S: AsteroidSpawner.levels \"1 2 3\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("level 41 is not one of 01 to 40"), std::string::npos) << problems[1];
}

TEST(EnemySpawnersTest, ASpawnerWithNoSourceIsToldOnceRunsItsWavesDownAndFailsTheDataCheck) {
    {
        // Declared before the arena so that it listens for the arena's whole life; the enclosing
        // block ends both before the data check builds its own world.
        testing_support::LogCapture log;
        CombatWorld arena;
        auto& spawner = Spawning<AsteroidSpawner>(arena, "Asteroid - 1", 2);
        // Takes back the template that Spawning filled in, before any frame has run.
        spawner.source = nullptr;
        spawner.waves = 2;
        spawner.time = spawner.nextWaveDelay = 0.1f;
        // The spawner is expected to be gone after the steps, so its end is read through a Ref,
        // which then tests false; the plain reference must not be used by then.
        engine::Ref<AsteroidSpawner> alive = &spawner;
        arena.Steps(60);
        EXPECT_FALSE(alive) << "its waves ran down, so the level can finish";
        EXPECT_TRUE(Asteroid::asteroids(arena.world).empty());
        ASSERT_EQ(log.lines.size(), 1u) << "one line, not one a wave";
        EXPECT_NE(log.lines[0].find("/Spawner: the spawner's source names no template"), std::string::npos) << log.lines[0];
    }
    testing_support::TempAssets assets;
    // The level list is valid and only the source is left out, so exactly one problem is expected.
    assets.Scene("level", R"({"objects": [{"name": "S", "components": [{"type": "AlienSpawner", "levels": "01"}]}]})");
    engine::World world{assets.Settings()};
    std::vector<std::string> problems = engine::DataCheck::Run(world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("scenes/level.json /S: AlienSpawner.source names no template"), std::string::npos)
        << problems[0];
}

}  // namespace
