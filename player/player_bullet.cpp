// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_bullet.h"

#include <algorithm>

#include "core/collision_ids.h"
#include "effects/emitter_2d.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "player/player.h"

// Flies a shot and checks it against five kinds of opponent each unpaused frame. UpdateCollisions
// is given a list and its id, and OnCollision uses that id to decide whether the ship scores.
STARWRAP_COMPONENT(PlayerBullet);

namespace {
using Ids = Kite::CollisionIds;
constexpr float EXPLOSION_SIZE = 0.75f;
}  // namespace

void PlayerBullet::OnFrame() {
    if (paused(world())) return;
    // Moves before the checks, so they use this frame's position; a speed of 15 over 0.02 seconds
    // is a step of 0.3.
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
    UpdateCollisions(Asteroid::asteroids(world()), Ids::ASTEROIDS);
    UpdateCollisions(Alien::aliens(world()), Ids::ALIENS);
    UpdateCollisions(AlienBullet::alienBullets(world()), Ids::ALIEN_BULLETS);
    UpdateCollisions(Boss::bosses(world()), Ids::BOSSES);
    UpdateCollisions(BossProjectile::bossProjectiles(world()), Ids::BOSSES_PROJECTILES);
}

void PlayerBullet::OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) {
    Player* ship = Player::instance(world());
    // A new kind of opponent needs its id here as well as a pass in OnFrame, or hits on it score
    // nothing. Without a ship no points are given.
    bool fought = collisionId == Ids::ASTEROIDS || collisionId == Ids::ALIENS || collisionId == Ids::ALIEN_BULLETS ||
                  collisionId == Ids::BOSSES || collisionId == Ids::BOSSES_PROJECTILES;
    if (ship && fought) UpdateScoreSystem(opponent, ship);
}

void PlayerBullet::OnKilled(Kite::GameBehaviour*) {
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, 0);
    // Deactivated and not destroyed, so the object can be used again; the explosion is started
    // first, while the shot is still active.
    object().SetActivated(false);
}
