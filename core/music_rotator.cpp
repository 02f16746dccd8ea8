// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/music_rotator.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/statics.h"

STARWRAP_COMPONENT(MusicRotator);

int MusicRotator::_index = 0;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "MusicRotator._index", [] { MusicRotator::_index = 0; }, [] { return nlohmann::json(MusicRotator::_index); });
}

void MusicRotator::Visit(engine::Fields& f) { f("audioClip", audioClip); }

void MusicRotator::OnFirstFrame() {
    auto* source = object().Get<engine::AudioSource>();
    int n = static_cast<int>(audioClip.size());
    if (!source || n == 0) return;
    int at = ((_index % n) + n) % n;
    source->SetClip(audioClip[at]);
    source->Play();
    _index = at + 1 >= n ? 0 : at + 1;
}
