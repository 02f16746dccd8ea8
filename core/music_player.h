// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "core/world_record.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Kite {

// A level's music: the track chosen by the stored level index, silent while paused or muted
// but never restarted.
class MusicPlayer : public engine::Component {
public:
    static bool& mute(engine::World& world) { return WorldRecord<bool, "MusicPlayer.mute">::In(world); }
    std::vector<const engine::AudioClip*> audioClip;

    void Visit(engine::Fields& f) override;
    // The track it plays: the one the stored level index picks.
    const engine::AudioClip* Track() const;
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    void Start(const engine::AudioClip* track);

    engine::Ref<engine::AudioSource> _audioSource;
    // The track picked while its file was still on its way: it starts once it arrives.
    const engine::AudioClip* _arriving = nullptr;
};

}  // namespace Kite
