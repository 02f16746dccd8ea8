// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "core/world_record.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Kite {

// The sound-effect channels: the audio sources on this component's object. A sound takes the
// first idle channel; when all are busy it is dropped.
class AudioChannels : public engine::Component {
public:
    static bool& mute(engine::World& world) { return _Record(world).mute; }
    static std::vector<engine::Ref<engine::AudioSource>>& channels(engine::World& world) {
        return _Record(world).channels;
    }

    void OnCreate() override;
    void OnDestroyed() override;

    static engine::AudioSource* Play(engine::World& world, const engine::AudioClip* audioClip, float volumeScale,
                                     float panStereo, float pitch);
    static engine::AudioSource* GetAvailableChannel(engine::World& world);

private:
    struct Channels {
        bool mute = false;
        std::vector<engine::Ref<engine::AudioSource>> channels;
        nlohmann::json Dump() const { return {{"mute", mute}, {"channels", channels.size()}}; }
    };
    static Channels& _Record(engine::World& world) { return WorldRecord<Channels, "AudioChannels">::In(world); }
};

}  // namespace Kite
