// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/alien_bullet.h"

#include <algorithm>

#include "core/audio_channels.h"
#include "effects/emitter_2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(AlienBullet);

Kite::InstanceList<Kite::GameBehaviour> AlienBullet::alienBullets{"AlienBullet.alienBullets"};

namespace {
constexpr float EXPLOSION_SIZE = 0.75f;
constexpr float IMPACT_VOLUME = 0.25f;
}  // namespace

void AlienBullet::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("impactSound", impactSound);
}

void AlienBullet::OnCreate() { alienBullets.Add(this); }

void AlienBullet::OnDestroyed() { alienBullets.Remove(this); }

void AlienBullet::DisableAll() {
    for (size_t i = 0; i < alienBullets.size(); ++i) alienBullets[i]->object().SetActivated(false);
}

void AlienBullet::OnFrame() {
    if (paused) return;
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
}

void AlienBullet::OnKilled(Kite::GameBehaviour*) {
    engine::SpriteRenderer* sprite = GetSpriteRenderer();
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, sprite ? sprite->drawOrder : 0);
    Kite::AudioChannels::Play(impactSound, IMPACT_VOLUME, 0, 1);
    object().SetActivated(false);
}
