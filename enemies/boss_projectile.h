#pragma once
#include "core/game_sprite.h"
#include "core/instance_list.h"

// A boss's shot. The ship takes its damage without a push; the ship's bullets can shoot it down.
class BossProjectile : public Kite::GameSprite {
public:
    static Kite::InstanceList<Kite::GameBehaviour> bossProjectiles;

    void OnCreate() override { bossProjectiles.Add(this); }
    void OnDestroyed() override { bossProjectiles.Remove(this); }
};
