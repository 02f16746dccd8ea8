// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Kite {

// The sound-effect channels: the audio sources on this component's object. A sound takes the
// first idle channel; when all are busy it is dropped.
class AudioChannels : public engine::Component {
public:
    static bool mute;
    static std::vector<engine::Ref<engine::AudioSource>> channels;

    void OnCreate() override;
    void OnDestroyed() override;

    static engine::AudioSource* Play(const engine::AudioClip* audioClip, float volumeScale, float panStereo,
                                     float pitch);
    static engine::AudioSource* GetAvailableChannel();
};

}  // namespace Kite
