// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/music_player.h"

#include <utility>

#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(MusicPlayer);

void MusicPlayer::Visit(engine::Fields& f) { f("audioClip", audioClip); }

const engine::AudioClip* MusicPlayer::Track() const {
    const int n = static_cast<int>(audioClip.size());
    if (n == 0) return nullptr;
    const int levelIndex = world().preferences().Integer("levelIndex", 0);
    // Wrapped both ways, so a stray stored index still picks a track.
    return audioClip[((levelIndex % n) + n) % n];
}

void MusicPlayer::OnFirstFrame() {
    _audioSource = object().Get<engine::AudioSource>();
    const engine::AudioClip* track = Track();
    if (!_audioSource || !track) return;
    // A clip still arriving is only remembered here; OnAfterFrame starts it later.
    if (track->arriving()) _arriving = track;
    else Start(track);
}

void MusicPlayer::Start(const engine::AudioClip* track) {
    _audioSource->SetClip(track);
    _audioSource->Play();
    _audioSource->SetMute(mute(world()) || GameBehaviour::paused(world()));
}

void MusicPlayer::OnAfterFrame() {
    // The exchange empties _arriving as it hands the track over, so the track is started once and
    // not again on each following frame.
    if (_arriving && !_arriving->arriving() && _audioSource) Start(std::exchange(_arriving, nullptr));
    // Set anew after every frame, so a change of either flag takes effect without stopping the
    // clip.
    if (_audioSource) _audioSource->SetMute(mute(world()) || GameBehaviour::paused(world()));
}

}  // namespace Kite
