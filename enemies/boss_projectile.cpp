#include "enemies/boss_projectile.h"

Kite::InstanceList<Kite::GameBehaviour> BossProjectile::bossProjectiles{"BossProjectile.bossProjectiles"};
