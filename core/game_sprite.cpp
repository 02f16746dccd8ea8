#include "core/game_sprite.h"

#include "engine/scene/fields.h"
#include "player/player.h"

namespace Kite {
namespace {
constexpr float DETECTION_RADIUS = 8;
}

void GameSprite::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f("speed", speed);
}

bool GameSprite::Detectable() const {
    const Player* ship = Player::instance;
    if (!ship) return false;
    return engine::Vec3::Distance(ship->object().position(), object().position()) <= DETECTION_RADIUS;
}

}  // namespace Kite
