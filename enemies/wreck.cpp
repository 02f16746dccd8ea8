// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/wreck.h"

#include <string>

#include "core/audio_channels.h"
#include "effects/emitter_2d.h"
#include "effects/text_message.h"

// Marks a kill with an explosion, a sound and a floating points text. The explosion, world, points
// and position all come from `killed`, so its object must still exist when this is called.
void Wreck::Show(Kite::GameBehaviour& killed, float explosionSize, const engine::AudioClip* sound, float volume,
                 float pitch) {
    Kite::Emitter2D::Explode(killed.object(), explosionSize, 0);
    engine::World& world = killed.world();
    Kite::AudioChannels::Play(world, sound, volume, 0, pitch);
    Kite::TextMessage::Show(world, Kite::TextMessage::PointsText(killed.collisionData.points), killed.object().position());
}
