// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/music_rotator.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

STARWRAP_COMPONENT(MusicRotator);

void MusicRotator::Visit(engine::Fields& f) { f("audioClip", audioClip); }

void MusicRotator::OnFirstFrame() {
    auto* source = object().Get<engine::AudioSource>();
    int n = static_cast<int>(audioClip.size());
    // Leaving here keeps the stored index unchanged, so no track is skipped.
    if (!source || n == 0) return;
    int& index = _index(world());
    // The stored index may come from a scene with a longer list: 5 in a list of three plays track
    // 2, and the next is 0.
    int at = ((index % n) + n) % n;
    source->SetClip(audioClip[at]);
    source->Play();
    index = at + 1 >= n ? 0 : at + 1;
}
