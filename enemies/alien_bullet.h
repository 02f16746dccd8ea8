// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_sprite.h"
#include "core/instance_list.h"
#include "engine/audio/audio_clip.h"

// An alien's shot: it flies straight until something spends it, and then goes back to its pool.
class AlienBullet : public Kite::GameSprite {
public:
    // Active or waiting in a pool.
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "AlienBullet.alienBullets"> alienBullets{};

    const engine::AudioClip* impactSound = nullptr;
    // Who fired it when the pool's name does not say (a mine's shrapnel); null for an alien's
    // or a boss's shot. The ship names it when it is hurt.
    const char* firedBy = nullptr;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<AlienBullet, alienBullets>(type); }
    void Visit(engine::Fields& f) override;
    void OnFrame() override;

    // Every alien bullet goes back to its pool.
    static void DisableAll(engine::World& world);
    void OnKilled(Kite::GameBehaviour* opponent) override;
};
