// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_sprite.h"
#include "enemies/pickup.h"
#include "engine/ui/image.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

// Steps pickups through a small combat world and checks how they move, when they leave and what
// they do to the weapon icon. The ship is published before the first step, because a free pickup
// steers by it. Time is counted in steps of a sixtieth of a second: 120 steps bring the pickup
// from 4 units to about 1.47, and 421 are just past seven seconds.
TEST(PickupTest, AFreePickupHomesOnTheShipForSevenSecondsThenFallsAndGoes) {
    CombatWorld arena;
    auto& ship = arena.Make<Kite::GameSprite>("Ship", {0, 0, 0}, 10);
    Kite::GameSprite::ship.Publish(arena.world, &ship);
    Pickup& pickup = arena.Make<Pickup>("Pickup - Laser", {4, 0, 0}, 40);
    engine::Ref<Pickup> alive = &pickup;
    arena.Steps(120);
    EXPECT_NEAR(pickup.object().position().x, 4 * std::exp(-0.5 * 2), 0.01f) << "half the distance closed per second";
    arena.Steps(301);
    float y = pickup.object().position().y;
    arena.Steps(6);
    EXPECT_NEAR(pickup.object().position().y, y - 1, 1e-3f) << "past seven seconds it drops at 10 units a second";
    arena.Steps(60);
    EXPECT_FALSE(alive) << "gone once out of view";
    Kite::GameSprite::ship.Withdraw(arena.world, &ship);
}

// The reset can only give back a picture that a weapon pickup replaced, so the order of the calls
// matters: reset, health, weapon, reset.
TEST(PickupTest, CollectingAWeaponShowsItsPictureUntilTheIconIsReset) {
    CombatWorld arena;
    const engine::Sprite* empty = arena.Square(64);
    auto& icon = arena.world.CreateObject("Healthbar 2 Image").Add<engine::Image>();
    icon.sprite = empty;
    Pickup::ResetUI(arena.world, Pickup::WEAPON_ICON);
    EXPECT_EQ(icon.sprite, empty) << "nothing to restore before a first pickup";
    Pickup& health = arena.Make<Pickup>("Pickup - Health 100%", {0, 0, 0}, 40);
    health.OnMessage("health 100%");
    EXPECT_EQ(icon.sprite, empty) << "full health is no weapon";
    Pickup& laser = arena.Make<Pickup>("Pickup - Laser", {0, 0, 0}, 40);
    laser.OnMessage("pickup");
    EXPECT_EQ(icon.sprite, laser.GetSpriteRenderer()->sprite);
    Pickup::ResetUI(arena.world, Pickup::WEAPON_ICON);
    EXPECT_EQ(icon.sprite, empty);
}

}  // namespace
