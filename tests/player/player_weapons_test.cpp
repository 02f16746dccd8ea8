// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "player/laser.h"
#include "player/player.h"
#include "player/player_bullet.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::CombatWorld;

// A ship at the centre, nose up, its intro over, with the shipped shot pools and beam.
class PlayerWeaponsTest : public ::testing::Test {
protected:
    // Pools stand before the ship fires, and 91 steps (about 1.5 s) let the intro pass. The place
    // and speed it leaves behind are then overwritten. Clearing bulletsTimer matters too: the
    // first volley waits three seconds after Reset, so without it a test that takes a single step
    // would see no bullet.
    PlayerWeaponsTest() {
        arena.Pool("Player Bullets", "Player Bullet", 12);
        arena.Pool("Player Phaser", "Player Phaser Bolt", 4);
        player = &arena.Make<Player>("Ship", {0, 0, 0}, 80);
        player->laser = arena.world.Template("Laser");
        player->Reset();
        arena.Steps(91);
        player->object().SetPosition({0, 0, 0});
        player->speed = {};
        player->bulletsTimer = 0;
    }
    int Bullets() { return arena.ActiveNamed("Player Bullet(Clone)"); }
    CombatWorld arena;
    // Borrowed from the arena's world, which owns the ship; it must not be used after the arena is
    // gone.
    Player* player = nullptr;
};

// Stands outside the fixture because the fixture clears the very countdown measured here.
TEST(PlayerWeaponsStart, TheFirstVolleyWaitsThreeSecondsThenOneLeavesEverySeventhFrame) {
    CombatWorld arena;
    arena.Pool("Player Bullets", "Player Bullet", 40);
    Player& player = arena.Make<Player>("Ship", {0, 0, 0}, 80);
    player.Reset();
    std::vector<int64_t> volleys;
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        arena.Steps(1);
        int now = arena.ActiveNamed("Player Bullet(Clone)");
        // A volley shows as a rise in the number of bullets in play. One leaving play in the same
        // frame as a shot would hide it, so the run ends after the first few volleys, near frames
        // 182, 189 and 196.
        if (now > seen) volleys.push_back(arena.world.clock().frame);
        seen = now;
    }
    // Stops the test here if fewer than two volleys came, since both are indexed below.
    ASSERT_GE(volleys.size(), 2u);
    // 180 frames count the 3 seconds down (one more for float error), the frame after fires.
    EXPECT_NEAR(static_cast<double>(volleys[0]), 182, 1);
    // At 60 frames a second 0.09 s is 5.4 frames, so five steps leave a remainder and the sixth
    // uses it up.
    EXPECT_EQ(volleys[1] - volleys[0], 7) << "0.09 s: six frames to count down, the seventh fires";
}

TEST_F(PlayerWeaponsTest, CannonsAddTwoParallelBulletsBesideTheNose) {
    player->weaponType = Player::WeaponType::Cannons;
    // Exactly one step: at speed 15 a bullet covers 0.25 units a frame, so the muzzle positions
    // checked below hold only in the frame of firing.
    arena.Steps(1);
    std::vector<PlayerBullet*> shots;
    arena.world.ForEachObject([&](engine::SceneObject& o) {
        // Copies waiting in the pool carry the component too; only those in play count as shots.
        if (o.activeInScene())
            if (auto* b = o.Get<PlayerBullet>()) shots.push_back(b);
    });
    ASSERT_EQ(shots.size(), 3u);
    for (PlayerBullet* shot : shots) {
        EXPECT_NEAR(shot->speed.x, 0, 1e-4f);
        EXPECT_NEAR(shot->speed.y, 15, 1e-4f) << "all three fly along the facing";
    }
    // Facing up: the main gun 0.7 ahead, the cannons 0.5 out at 38 degrees either side.
    float side = 0.5f * std::sin(38 * engine::kRadiansPerDegree), ahead = 0.5f * std::cos(38 * engine::kRadiansPerDegree);
    // Worked out, side is about 0.308 and ahead about 0.394. The walk over the objects promises no
    // order, so each place is searched for among all the shots; three distinct places for three
    // shots leave no bullet unmatched.
    std::vector<std::pair<float, float>> expected{{0, 0.7f}, {-side, ahead}, {side, ahead}};
    for (auto [x, y] : expected) {
        bool found = false;
        for (PlayerBullet* shot : shots) {
            engine::Vec3 p = shot->object().position();
            found |= std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f;
        }
        EXPECT_TRUE(found) << x << "," << y;
    }
}

TEST_F(PlayerWeaponsTest, ThePhaserAimsOnceAtTheNearestDetectableTarget) {
    player->weaponType = Player::WeaponType::Phaser;
    // Keeps the main gun quiet for the whole test, so phaser bolts are the only shots.
    player->bulletsTimer = 100;
    // From a corner of the 10 × 10 screen the far corner is 11 units away and still in view.
    const engine::Vec3 ship{-4, -4, 0};
    player->object().SetPosition(ship);
    struct Case {
        const char* what;
        bool boss;
        engine::Vec3 at;
        bool fires;
    };
    // From the ship at (-4, -4), the point (0, 1) is √41, about 6.4 units away, and (4, 4) about
    // 11.3. The asteroid and the boss share that far point, so only the kind of target can explain
    // the different results.
    const Case cases[] = {{"an asteroid within 8 units", false, {0, 1, 0}, true},
                          {"an asteroid beyond 8 units", false, {4, 4, 0}, false},
                          {"a boss at any distance", true, {4, 4, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& target = c.boss ? arena.Make<Boss>("Boss", c.at, 60).object()
                                             : arena.Make<Asteroid>("Rock", c.at, 60).object();
        // Fetched through the base class, which serves asteroid and boss alike. The high integrity
        // keeps a hit from removing the target before the checks.
        target.Get<Kite::GameBehaviour>()->collisionData.structuralIntegrity = 1000;
        if (c.boss) target.Get<Boss>()->delay = 1000;  // holds still
        // Two frames rather than one, so a phaser that fired every frame would show two bolts.
        arena.Steps(2);
        int bolts = 0;
        // A unit vector, scaled by the bolt speed of 14 below: for the near asteroid (4, 5) / 6.4
        // gives a velocity of about (8.7, 10.9).
        engine::Vec3 direction = (c.at - ship).Normalized();
        arena.world.ForEachObject([&](engine::SceneObject& o) {
            if (o.name() != "Player Phaser Bolt(Clone)" || !o.activeInScene()) return;
            auto* bolt = o.Get<PlayerBullet>();
            EXPECT_NEAR(bolt->speed.x, direction.x * 14, 0.3f);
            EXPECT_NEAR(bolt->speed.y, direction.y * 14, 0.3f);
            EXPECT_EQ(bolt->collisionData.structuralIntegrity, 2);
            ++bolts;
            // Out of play, so the next case neither counts this bolt again nor has it flying
            // about.
            o.SetActivated(false);
        });
        EXPECT_EQ(bolts, c.fires ? 1 : 0) << "one bolt per phaserDelay, and none without a target";
        arena.world.Destroy(&target);
        player->object().SetPosition(ship);
        // Holds the phaser back for the step between cases; clearing the timer afterwards lets the
        // next case fire at once.
        player->phaserTimer = 100;
        arena.Steps(1);
        player->phaserTimer = 0;
    }
}

TEST_F(PlayerWeaponsTest, TheLaserBeamLivesAboutSixteenHundredthsAndThenDestroysItsTarget) {
    player->weaponType = Player::WeaponType::Laser;
    player->bulletsTimer = 100;
    Alien& alien = arena.Make<Alien>("Alien", {2, 2, 0}, 60);
    alien.mode = static_cast<Alien::Mode>(7);  // stays where it is
    // The Ref turns false when the alien is destroyed, so it can be asked afterwards, when the
    // plain reference may no longer be used.
    engine::Ref<Alien> target = &alien;
    arena.Steps(2);
    int beams = 0;
    arena.world.ForEachObject([&](engine::SceneObject& o) { beams += o.Get<Laser>() != nullptr; });
    EXPECT_EQ(beams, 1) << "one beam per laserDelay";
    // A life of 0.16 s is 9.6 frames. Ten steps in all, the first spent on firing, fall just short
    // of it; the four that follow go past it.
    arena.Steps(8);
    EXPECT_TRUE(target) << "the hit comes when the beam expires, not when it is fired";
    arena.Steps(4);
    EXPECT_FALSE(target);
    EXPECT_EQ(player->collisionData.score, 0) << "a laser kill brings no points";
}

TEST_F(PlayerWeaponsTest, TheLaserWearsABossDownFiveAStrikeAndTheStrikeAtNothingDestroysIt) {
    player->weaponType = Player::WeaponType::Laser;
    player->bulletsTimer = 100;
    // A full second between shots, while each strike below runs for 0.2 s, so clearing laserTimer
    // yields one beam and no second one.
    player->laserDelay = 1;
    // Each strike takes five and destruction needs a strike that finds nothing left: 10 goes to 5,
    // then 0, and the third destroys; 3 goes to -2, unclamped, and the second destroys. All five
    // strikes last one second, well within the weapon's ten.
    for (auto [integrity, strikes] : {std::pair{10, 3}, {3, 2}}) {
        SCOPED_TRACE(integrity);
        Boss& boss = arena.Make<Boss>("Boss", {3, 3, 0}, 100);
        boss.delay = 1000;  // holds still
        boss.collisionData.structuralIntegrity = integrity;
        engine::Ref<Boss> alive = &boss;
        for (int strike = 1; strike <= strikes; ++strike) {
            player->laserTimer = 0;
            arena.Steps(12);  // fired, and the beam's life over
            // Skipped after the last strike, when the boss is gone and its reference must not be
            // read.
            if (strike < strikes) { EXPECT_EQ(boss.collisionData.structuralIntegrity, integrity - 5 * strike) << strike; }
        }
        EXPECT_FALSE(alive) << strikes << " strikes";
        EXPECT_EQ(player->collisionData.score, 0);
    }
}

TEST_F(PlayerWeaponsTest, AWeaponLastsTenSecondsUnlessAnotherReplacesItAndItsRunOutSoundPlaysOnce) {
    player->weaponType = Player::WeaponType::Cannons;
    player->SetDeactivateSound({&arena.clip, 1, 1});
    arena.Steps(300);
    // Writing the same value is no change of weapon, so the countdown carries on: 301 frames leave
    // about 4.98 s.
    player->weaponType = Player::WeaponType::Cannons;  // the same weapon picked up again
    arena.Steps(1);
    EXPECT_NEAR(player->weaponTimer, 10 - 301 * CombatWorld::kFrame, 1e-3);
    player->weaponType = Player::WeaponType::Shield;  // another weapon starts afresh
    // The change is noticed within this step, which also counts its first frame down, hence 10 s
    // less one frame.
    arena.Steps(1);
    EXPECT_NEAR(player->weaponTimer, 10 - CombatWorld::kFrame, 1e-3);
    // With the step above that makes 601 frames, about 10.02 s, just past the end.
    arena.Steps(600);
    EXPECT_EQ(player->weaponType, Player::WeaponType::None);
    EXPECT_EQ(player->deactivateSound.clip, nullptr) << "played and cleared";
    int sounding = 0;
    for (auto& channel : Kite::AudioChannels::channels(arena.world)) sounding += channel->sounding();
    EXPECT_EQ(sounding, 1) << "the ship's guns are silent here: the one sound is the run-out";
    player->weaponType = Player::WeaponType::Laser;
    arena.Steps(602);
    EXPECT_EQ(player->weaponType, Player::WeaponType::None) << "runs out silently: no sound was handed over";
}

TEST(PlayerWeaponsBadInput, EachFaultIsToldInOneLineAndTheShipFliesOn) {
    struct Case {
        const char* what;
        int bullets;  // copies in the gun's pool; -1: no such pool
        bool laser;
        Player::WeaponType weapon;
        const char* line;
    };
    const Case cases[] = {
        {"an authored pool id with no pool", -1, true, Player::WeaponType::None, "no pool has the id \"Player Bullets\""},
        {"an empty pool", 0, true, Player::WeaponType::None, "pool \"Player Bullets\" is exhausted"},
        {"no laser template", 12, false, Player::WeaponType::Laser, "Player.laser names no beam template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the arena, so it is already listening while the world is built and still
        // there when the world is torn down.
        testing_support::LogCapture log;
        CombatWorld arena;
        if (c.bullets >= 0) arena.Pool("Player Bullets", "Player Bullet", c.bullets);
        // A copy of the shipped ship, unlike the bare component used elsewhere, because the pool
        // id and laser under test are authored in the template.
        Player& player = *arena.world.Copy(*arena.world.Template("Player Ship"))->Get<Player>();
        if (!c.laser) player.laser = nullptr;
        player.Reset();
        arena.Steps(91);
        player.object().SetPosition({0, 0, 0});
        player.weaponType = c.weapon;
        player.bulletsTimer = 0;
        // At one volley every seven frames the gun is due about nine times, so a repeated message
        // would show. In the laser case twelve bullets cover those volleys, and exhaustion adds no
        // line of its own.
        arena.Steps(60);
        EXPECT_EQ(log.lines.size(), 1u) << "one line for the cause, not one a frame: " << ::testing::PrintToString(log.lines);
        // The count check above doesn't stop the test, so an empty log must be kept from being
        // indexed.
        if (!log.lines.empty()) { EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0]; }
        EXPECT_TRUE(player.object().activeInScene());
    }
}

}  // namespace
