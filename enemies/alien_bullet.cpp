// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/alien_bullet.h"

#include <algorithm>

#include "core/audio_channels.h"
#include "effects/emitter_2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Moves a pooled shot in a straight line on unpaused frames, without wrapping it at the screen's
// edges. Being killed shows a small burst, plays the impact sound and deactivates the bullet.
// Nothing here destroys it or resets its fields; whoever fires it next does the resetting.
STARWRAP_COMPONENT(AlienBullet);

namespace {
constexpr float EXPLOSION_SIZE = 0.75f;
constexpr float IMPACT_VOLUME = 0.25f;
}  // namespace

void AlienBullet::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("impactSound", impactSound);
}

void AlienBullet::DisableAll(engine::World& world) {
    const Kite::Members<Kite::GameBehaviour>& all = alienBullets(world);
    // Walking by index works because deactivated bullets stay in the list.
    for (size_t i = 0; i < all.size(); ++i) all[i]->object().SetActivated(false);
}

void AlienBullet::OnFrame() {
    if (paused(world())) return;
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
}

void AlienBullet::OnKilled(Kite::GameBehaviour*) {
    engine::SpriteRenderer* sprite = GetSpriteRenderer();
    // The burst is made from the bullet's own object, so it comes before the deactivation.
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, sprite ? sprite->drawOrder : 0);
    Kite::AudioChannels::Play(world(), impactSound, IMPACT_VOLUME, 0, 1);
    object().SetActivated(false);
}
