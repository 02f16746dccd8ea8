// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_sprite.h"
#include "core/instance_list.h"
#include "core/sound.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

// A boss's launch: it grows from nothing to full size as it flies, may spin, and is gone once
// wholly off the screen. The ship takes its damage without a push; the ship's bullets can
// shoot it down.
class BossProjectile : public Kite::GameSprite {
public:
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "BossProjectile.bossProjectiles"> bossProjectiles{};

    float size = 1;
    // Spin, degrees a second; the boss picks its sense at launch.
    engine::Vec3 rotation;
    Kite::Sound explosionSound{nullptr, 1, 0.25f};

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<BossProjectile, bossProjectiles>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnKilled(Kite::GameBehaviour* opponent) override;
    // Every projectile in flight bursts, as if shot down.
    static void BurstAll(engine::World& world);

private:
    void _Grow(float seconds);
    bool _OffScreen() const;

    engine::Bounds _screenBounds;
    // Measured at creation, at the template's scale, before the projectile shrinks to grow.
    engine::Vec2 _size;
    bool _killed = false;
};
