// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/game_sprite.h"

// A shot of the ship's gun or phaser: it flies straight and wears down what it meets, the
// points going to the ship. It goes back to its pool when spent.
class PlayerBullet : public Kite::GameSprite {
public:
    void OnFrame() override;
    void OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) override;
    void OnKilled(Kite::GameBehaviour* opponent) override;
};
