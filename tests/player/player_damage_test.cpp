// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/pickup.h"
#include "core/level_state.h"
#include "engine/render/world_text.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_text.h"
#include "player/healthbar.h"
#include "player/player.h"
#include "player/player_bullet.h"
#include "player/player_controls.h"
#include "player/stranded_pilot.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::CombatWorld;

// The heads-up display's health bar, 200 pixels long; returns the mask that shows the value.
engine::InterfaceRect& HealthBar(CombatWorld& arena) {
    // The mask has to sit between the bar and its fill: the fill keeps its full 200 by 18 size,
    // and only the mask's width changes to show less of it.
    auto& bar = arena.world.CreateObject("Healthbar");
    auto& mask = arena.world.CreateObject("Mask", &bar);
    auto& full = arena.world.CreateObject("Bar", &mask);
    bar.Add<Healthbar>();
    full.Add<engine::InterfaceRect>().sizeOffset = {200, 18};
    return mask.Add<engine::InterfaceRect>();
}

// A ship with a shield child, its intro over, guns held, next to a "Score Message" pool.
class PlayerDamageTest : public ::testing::Test {
protected:
    // The ship stays inactive until its sprite, shield child and integrity are in place, because
    // the player looks up its children as it comes alive. Activated earlier, it would be a ship
    // without a shield, which is a case of its own below.
    PlayerDamageTest() {
        arena.Pool("Score Message", "Score Message", 4);
        auto& ship = arena.world.CreateObject("Ship");
        ship.SetActivated(false);
        ship.Add<engine::SpriteRenderer>().sprite = arena.Square(80);
        auto& shield = arena.world.CreateObject("Shield", &ship);
        shield.Add<engine::SpriteRenderer>().sprite = arena.Square(120);
        player = &ship.Add<Player>();
        player->collisionData.structuralIntegrity = 100;
        ship.SetActivated(true);
        shieldRenderer = shield.Get<engine::SpriteRenderer>();
        player->Reset();
        // The intro lasts about a second and a half, 90 frames at 60 a second, so 91 frames end
        // it. Until then the ship coasts upward, which is why it is parked only afterwards.
        arena.Steps(91);
        Park();
    }
    // Puts the ship back at the origin, at rest. Tests call it again after a collision, since a
    // hit pushes the ship and the next target is placed by fixed coordinates near the centre. The
    // long bullet timer keeps the ship's own shots from reaching that target first.
    void Park() {
        player->object().SetPosition({0, 0, 0});
        player->speed = {};
        player->bulletsTimer = 1000;
    }
    // The one floating message in play, which goes once read.
    std::string TakeMessage() {
        // Texts are appended, so two messages showing at once would come back joined and fail the
        // comparison with the single one expected.
        std::string text;
        arena.world.ForEachObject([&](engine::SceneObject& o) {
            if (auto* label = o.Get<engine::WorldText>(); label && o.activeInScene()) {
                text += label->text;
                o.SetActivated(false);
            }
        });
        return text;
    }
    CombatWorld arena;
    Player* player = nullptr;
    engine::SpriteRenderer* shieldRenderer = nullptr;
};

TEST_F(PlayerDamageTest, RammingARockPushesAndWearsBothDown) {
    // At 100 pixels to a unit the ship reaches 0.4 from its centre and the rock 0.3, so centres
    // 0.3 apart overlap from the start.
    Asteroid& rock = arena.Make<Asteroid>("Rock", {0.3f, 0, 0}, 60);
    rock.speed = {1, 0, 0};
    // Each side loses what the other brings: the ship goes from 100 to 100 - 30 = 70. The push is
    // speed times mass, 1 x 0.5 = 0.5, and the check asks for just over 0.4 to leave room for
    // drag.
    rock.collisionData.structuralIntegrity = 30;
    rock.collisionData.mass = 0.5f;
    rock.collisionData.points = 40;
    arena.Steps(2);
    EXPECT_EQ(player->collisionData.structuralIntegrity, 70);
    EXPECT_EQ(player->collisionData.score, 40) << "the ship collects what it rams";
    EXPECT_GT(player->speed.x, 0.4f) << "pushed along the rock's travel, at half its mass";
    EXPECT_EQ(TakeMessage(), "40+");
}

TEST_F(PlayerDamageTest, TheShieldKillsWhatItTouchesAndSavesTheShipButNotFromABoss) {
    player->weaponType = Player::WeaponType::Shield;
    Asteroid& rock = arena.Make<Asteroid>("Rock", {0.3f, 0, 0}, 60);
    // Far more than the ship's 100, so the ship could not outlast this rock without the shield.
    rock.collisionData.structuralIntegrity = 500;
    // The reference empties itself when the rock is destroyed, so it can be tested after the rock
    // itself may no longer be touched.
    engine::Ref<Asteroid> alive = &rock;
    arena.Steps(2);
    ASSERT_TRUE(shieldRenderer->enabled());
    EXPECT_FALSE(alive);
    EXPECT_EQ(player->collisionData.structuralIntegrity, 100);
    Boss& boss = arena.Make<Boss>("Boss", {0.3f, 0, 0}, 100);
    boss.delay = 1000;  // holds still
    // The shield is still up from the rock when the boss arrives. The boss ends it, timer
    // included, and its 30 still comes off the hull: 100 - 30 = 70.
    boss.collisionData.structuralIntegrity = 30;
    arena.Steps(2);
    EXPECT_FALSE(shieldRenderer->enabled());
    EXPECT_EQ(player->weaponTimer, 0);
    EXPECT_EQ(player->collisionData.structuralIntegrity, 70) << "a boss goes through the shield";
}

// The campaign's table names what killed the ship: the last thing that took integrity from it.
TEST_F(PlayerDamageTest, TheShipNamesWhatLastHurtItButNotWhatTheShieldStopped) {
    Asteroid& rock = arena.Make<Asteroid>("Asteroid - 2(Clone)", {0.3f, 0, 0}, 60);
    rock.collisionData.structuralIntegrity = 3;
    arena.Steps(2);
    EXPECT_EQ(player->lastHarm, "Asteroid - 2") << "a copy is named by its template";
    Park();
    player->weaponType = Player::WeaponType::Shield;
    arena.Make<AlienBullet>("Alien Bullet(Clone)", {0.3f, 0, 0}, 10).collisionData.structuralIntegrity = 1;
    arena.Steps(2);
    ASSERT_TRUE(shieldRenderer->enabled());
    EXPECT_EQ(player->lastHarm, "Asteroid - 2") << "the shield took that one";
    // With the shield down the next bullet reaches the hull, so the name can change again.
    player->TurnOffAllShield();
    Park();
    AlienBullet& shrapnel = arena.Make<AlienBullet>("Alien Bullet(Clone)", {0.3f, 0, 0}, 10);
    shrapnel.collisionData.structuralIntegrity = 15;
    shrapnel.firedBy = "Space Mine";
    arena.Steps(2);
    // 100 less the rock's 3 and the shrapnel's 15 is 82, which also shows that the shielded
    // bullet's 1 was not taken.
    EXPECT_EQ(player->collisionData.structuralIntegrity, 82);
    EXPECT_EQ(player->lastHarm, "Space Mine") << "a bullet is named by what fired it when it says";
}

TEST_F(PlayerDamageTest, APickupIsReadByItsNameInLowerCase) {
    auto& controls = arena.world.CreateObject("Controls");
    // Inactive while it is put together, so the counter is already linked and reads 2 when the
    // controls start.
    controls.SetActivated(false);
    auto& counter = arena.world.CreateObject("Count", &controls).Add<engine::InterfaceText>();
    counter.text = "2";
    controls.Add<PlayerControls>().nukes = &counter;
    controls.SetActivated(true);
    struct Case {
        const char* name;
        Player::WeaponType weapon;
        int integrity;
        const char* nukes;
        const char* shown;
    };
    using W = Player::WeaponType;
    // The rows run in order against one nuke counter: the second takes it from 2 to 3 and the
    // later ones leave it there. The message drops the "Pickup - " prefix and the "(Clone)" ending
    // but keeps the letter case, although the kind is matched without it. An unknown kind is still
    // collected and announced, and changes nothing else.
    const Case cases[] = {
        {"Pickup - EXTRA FIREPOWER(Clone)", W::Cannons, 50, "2", "EXTRA FIREPOWER"},
        {"Pickup - Nuke Laser", W::None, 50, "3", "Nuke Laser"},
        {"Pickup - Phaser", W::Phaser, 50, "3", "Phaser"},
        {"Pickup - Health 100%(Clone)", W::None, 100, "3", "Health 100%"},
        {"Pickup - Mystery", W::None, 50, "3", "Mystery"},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Weapon and integrity start afresh for each row, so a change seen afterwards comes from
        // that row's pickup alone.
        player->weaponType = W::None;
        player->collisionData.structuralIntegrity = 50;
        Pickup& pickup = arena.Make<Pickup>(c.name, {0.2f, 0, 0}, 60, &arena.world.CreateObject("Holder"));
        engine::Ref<Pickup> there = &pickup;
        arena.Steps(2);
        EXPECT_FALSE(there) << "collected";
        EXPECT_EQ(player->weaponType, c.weapon);
        EXPECT_EQ(player->collisionData.structuralIntegrity, c.integrity);
        EXPECT_EQ(counter.text, c.nukes);
        EXPECT_EQ(TakeMessage(), c.shown);
    }
    EXPECT_EQ(arena.world.preferences().Integer("nukes5", 0), 3) << "stored at once";
    EXPECT_TRUE(log.Contains("\"Pickup - Mystery\" holds no kind"));
}

TEST_F(PlayerDamageTest, ARescuedPilotScoresAHealthyShipAndHealsAHurtOne) {
    // The two values sit on either side of the limit. At 60 the ship counts as healthy and takes
    // the 50 points; at 59 it gains 10 integrity, to 69, and no points.
    for (int integrity : {60, 59}) {
        player->collisionData.structuralIntegrity = integrity;
        player->collisionData.score = 0;
        StrandedPilot& pilot = arena.Make<StrandedPilot>("Pilot", {0.2f, 0, 0}, 50);
        pilot.collisionData.points = 50;
        arena.Steps(2);
        bool healthy = integrity >= 60;
        EXPECT_EQ(player->collisionData.score, healthy ? 50 : 0);
        EXPECT_EQ(player->collisionData.structuralIntegrity, healthy ? 60 : 69);
        EXPECT_EQ(TakeMessage(), healthy ? "50+" : "health + 10%");
    }
    EXPECT_TRUE(StrandedPilot::strandedPilots(arena.world).empty());
}

// The level as the ship sees it: only the losses are counted.
struct CountingLevel : Kite::LevelState {
    // The level stays unfinished throughout, so a lost ship is reported as a loss in play.
    bool LevelFinished() const override { return false; }
    void ShipLost() override { ++losses; }
    int losses = 0;
};

TEST_F(PlayerDamageTest, AShipWornToNothingIsLostOnceEvenAmongSeveralRocks) {
    CountingLevel level;
    Kite::LevelState::current.Publish(arena.world, &level);
    // Either rock alone is enough: 5 - 9 is below zero, and the integrity is expected to stop at 0
    // rather than show -4.
    player->collisionData.structuralIntegrity = 5;
    for (float x : {0.2f, -0.2f}) arena.Make<Asteroid>("Rock", {x, 0, 0}, 60).collisionData.structuralIntegrity = 9;
    arena.Steps(2);
    EXPECT_FALSE(player->object().activated());
    EXPECT_EQ(player->collisionData.structuralIntegrity, 0);
    EXPECT_EQ(level.losses, 1) << "the first rock kills; the ship meets no more of them";
    // The level is a local of this test while the world belongs to the fixture and outlives it, so
    // the pointer has to be taken back before the test returns.
    Kite::LevelState::current.Withdraw(arena.world, &level);
}

TEST_F(PlayerDamageTest, ARockKilledByTwoShotsInOneFramePaysOnceAndSparesTheSecondShot) {
    // Three units away the rock is well clear of the ship, so the points can come only from the
    // shots.
    Asteroid& rock = arena.Make<Asteroid>("Rock", {3, 0, 0}, 100);
    rock.collisionData.structuralIntegrity = 1;
    rock.collisionData.points = 40;
    arena.Steps(1);
    PlayerBullet* shots[2];
    for (PlayerBullet*& shot : shots) {
        shot = &arena.Make<PlayerBullet>("Shot", {3, 0, 0}, 10);
        // Each shot carries more than the rock's 1, so a shot that spent some on the rock no
        // longer reads 5. Counting the untouched ones leaves open which of the two strikes first.
        shot->collisionData.structuralIntegrity = 5;
    }
    arena.Steps(2);
    EXPECT_EQ(player->collisionData.score, 40);
    int spared = 0;
    for (PlayerBullet* shot : shots) spared += shot->collisionData.structuralIntegrity == 5;
    EXPECT_EQ(spared, 1) << "a rock going this frame meets no second shot";
}

TEST(PlayerWithoutShieldTest, IsNeverHurtAndSaysSoOnce) {
    CombatWorld arena;
    arena.Pool("Score Message", "Score Message", 4);
    // Capturing starts before the ship exists, so a warning given while it is being created is
    // caught too.
    testing_support::LogCapture log;
    // Built by hand rather than with the fixture, whose ship has a shield child.
    Player& player = arena.Make<Player>("Ship", {0, 0, 0}, 80);
    player.collisionData.structuralIntegrity = 100;
    player.Reset();
    arena.Steps(91);
    player.object().SetPosition({0, 0, 0});
    player.speed = {};
    Asteroid& rock = arena.Make<Asteroid>("Rock", {0.3f, 0, 0}, 60);
    rock.collisionData.structuralIntegrity = 30;
    rock.collisionData.points = 40;
    arena.Steps(2);
    EXPECT_EQ(player.collisionData.structuralIntegrity, 100);
    EXPECT_EQ(player.collisionData.score, 40) << "what touches it dies and pays";
    EXPECT_TRUE(log.Contains("nothing can hurt it"));
}

TEST_F(PlayerDamageTest, AShipDestroyedOutrightEmptiesItsHealthBar) {
    // The bar is added when the ship is already in play, and one frame is enough for it to show 50
    // of 100 as half of its 200 pixels.
    engine::InterfaceRect& shown = HealthBar(arena);
    player->collisionData.structuralIntegrity = 50;
    arena.Steps(1);
    EXPECT_FLOAT_EQ(shown.width(), 100);
    player->OnKilled(nullptr);  // what a sweeping beam does, whatever the integrity
    arena.Steps(1);
    EXPECT_FLOAT_EQ(shown.width(), 0);
}

TEST(HealthbarTest, TheMaskShowsTheValueOutOfTheBarsLength) {
    CombatWorld arena;
    engine::InterfaceRect& maskRect = HealthBar(arena);
    // Values beyond either end are held to it: 150 of 100 shows the full 200 and -5 shows 0. In
    // between, 25 of 100 gives 50. The closing 100 must widen the mask from 50 to 200 again, so
    // the width has to come from the bar's length and not from the mask's last width.
    const std::pair<int, float> cases[] = {{150, 200}, {-5, 0}, {25, 50}, {100, 200}};
    for (auto [value, width] : cases) {
        Healthbar::Find(arena.world, "Healthbar")->Set(value, 100);
        EXPECT_FLOAT_EQ(maskRect.width(), width) << value;
    }
    // Capturing begins after the working bar's cases, so the count below covers the broken bar
    // alone.
    testing_support::LogCapture log;
    auto& broken = arena.world.CreateObject("Broken");
    broken.Add<Healthbar>().Set(5, 10);
    broken.Get<Healthbar>()->Set(5, 10);
    EXPECT_EQ(log.lines.size(), 1u) << "one line for the bar without its mask";
}

}  // namespace
