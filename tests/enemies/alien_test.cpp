// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "engine/math/angle.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

// An alien of the shipped kind and a stand-in ship to hunt, in a 10 × 10 arena with both
// bullet pools.
class AlienTest : public ::testing::Test {
protected:
    // The ship stands straight above the origin, so an alien made at x 0 has its target along +y
    // and a sideways speed would show up as an error. It is published here, before a test makes
    // its first alien.
    AlienTest() {
        arena.Pool("Alien Bullets", "Alien Bullet", 4);
        arena.Pool("Alien Bullets 2", "Alien Bullet 2", 4);
        ship = &arena.Make<Kite::GameSprite>("Ship", {0, 4, 0}, 80);
        Kite::GameSprite::ship.Publish(arena.world, ship);
    }
    // The body runs before the members are destroyed, so the arena and the ship it made are both
    // still there to withdraw from.
    ~AlienTest() override { Kite::GameSprite::ship.Withdraw(arena.world, ship); }
    Alien& Make(const std::string& templateName, engine::Vec3 at) {
        engine::SceneObject* copy = arena.world.Copy(*arena.world.Template(templateName));
        copy->SetPosition(at);
        return *copy->Get<Alien>();
    }
    std::vector<AlienBullet*> Shots() { return CombatWorld::InPlay<AlienBullet>(AlienBullet::alienBullets(arena.world)); }
    CombatWorld arena;
    Kite::GameSprite* ship = nullptr;
};

TEST_F(AlienTest, ACruiserPushesTowardsTheShipThenDriftsDampedAndFiresWhenReloaded) {
    Alien& alien = Make("Alien - Saucer", {0, 0, 0});
    alien.bulletsDelay = 1;
    arena.Steps(1);
    // The step has already multiplied the push by 0.99, so dividing gives the push back: 1.98
    // becomes 2 and 2.97 becomes 3.
    float push = alien.speed.y / 0.99f;
    EXPECT_TRUE(std::abs(push - 2) < 1e-4f || std::abs(push - 3) < 1e-4f) << "2 or 3 units a second: " << push;
    EXPECT_NEAR(alien.speed.x, 0, 1e-5f);
    float before = alien.speed.y;
    arena.Steps(1);
    EXPECT_NEAR(alien.speed.y, before * 0.99f, 1e-5f) << "damped by the frame, between pushes";
    // The first frame in view fires at once; the next shot waits a second for the reload.
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_NEAR(Shots()[0]->speed.y, 3, 1e-4f) << "aimed at the ship at bulletsSpeed";
    // Two frames have run, so this brings the count to 60, one second, with the reload not yet
    // over. The four frames after it leave a small margin for the second shot.
    arena.Steps(58);
    EXPECT_EQ(Shots().size(), 1u);
    arena.Steps(4);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(AlienTest, ADirectionalAlienTurnsToItsBearingThenLungesWithAShotThatKeepsItsVelocity) {
    // The hunter is drawn facing +x: facing the ship, its heading plus 180 is the bearing from
    // the ship to it.
    Alien& alien = Make("Alien - Hunter", {0, -2, 0});
    alien.bulletsSpeed = 3;
    // The cap of 400 frames makes an alien that does not fire fail at the size check below instead
    // of looping for good.
    int turning = 0;
    while (Shots().empty() && turning < 400) arena.Steps(1), ++turning;
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_NEAR(turning, 90.0 / 100 * 60 + 2, 3) << "from 0 to 90 degrees at 100 degrees a second";
    AlienBullet* shot = Shots()[0];
    float angle = shot->object().angle();
    EXPECT_NEAR(angle, 90, 1) << "an elongated shot points along its flight";
    EXPECT_NEAR(shot->speed.x, 0, 1e-3f);
    // The bound is 3 + 1.96 = 4.96: the bullet's own speed plus the weaker lunge, less a little
    // damping. A shot that ignored the alien's velocity would stay near 3.
    EXPECT_GT(shot->speed.y, 3 + 2 * 0.98f) << "the lunge of 2 or 3 units a second carried into the shot";
    engine::Vec3 bearing = ship->object().position() - alien.object().position();
    EXPECT_GT(bearing.y, 0);
    // The ship jumps to the right after the lunge has begun. An alien that kept tracking it would
    // pick up sideways speed within these 20 frames.
    ship->object().SetPosition({4, 0, 0});
    arena.Steps(20);
    EXPECT_NEAR(alien.speed.x, 0, 1e-3f) << "the bearing is taken once per manoeuvre, not followed";
}

TEST_F(AlienTest, AliensWrapAndADormantOneDoesNothing) {
    // The arena's edges are at -5 and 5, so this one starts half a unit beyond the right edge.
    Alien& alien = Make("Alien - Drone", {5.5f, 0, 0});
    alien.fire = false;
    Kite::GameSprite::ship.Withdraw(arena.world, ship);
    arena.Steps(1);
    EXPECT_LT(alien.object().position().x, -5) << "back in from just outside the left edge";
    Alien& rider = Make("Alien - Drone", {1, 1, 0});
    rider.object().MoveUnder(&ship->object());
    // The ship is back as a target, so the rider's stillness cannot come from having nothing to
    // hunt.
    Kite::GameSprite::ship.Publish(arena.world, ship);
    engine::Vec3 at = rider.object().position();
    arena.Steps(30);
    EXPECT_EQ(rider.object().position(), at);
    EXPECT_EQ(rider.speed, (engine::Vec3{}));
    EXPECT_TRUE(Shots().empty());
}

}  // namespace
