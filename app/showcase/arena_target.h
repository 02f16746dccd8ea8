#pragma once
#include <vector>

#include "core/game_sprite.h"
#include "core/sound.h"
#include "engine/math/bounds.h"

namespace app {

// An inert asteroid-like target for the arena: it drifts, spins and wraps, and breaks with
// an explosion and its points when the ship runs into it, so collisions, flashes, bursts and
// score messages can be seen before real enemies exist.
class ArenaTarget final : public Kite::GameSprite {
public:
    float spin = 30;  // degrees per second
    bool randomHeading = true;  // turn the authored velocity to a random direction at creation
    float explosionSize = 1;
    Kite::Sound explosionSound;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnKilled(Kite::GameBehaviour* opponent) override;
    void OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) override;

private:
    engine::Bounds _screenBounds;
    bool _killed = false;
};

}  // namespace app
