#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "player/player.h"

namespace {
// A muzzle glow loses this much alpha per second after a shot.
constexpr float GLOW_FADE = 10;
}  // namespace

void Player::_UpdateGlow(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    float alpha = renderer->color.a - world().clock().frameSeconds * GLOW_FADE;
    if (alpha < 0) {
        renderer->SetEnabled(false);
        alpha = 0;
    }
    renderer->color.a = alpha;
}
