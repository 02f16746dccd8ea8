#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {
class ComponentType;
}

// The click of interface buttons, bound to their click events.
class ButtonSounds : public engine::Component {
public:
    const engine::AudioClip* clickSound = nullptr;
    float clickSoundPitch = 1;
    float clickSoundVolume = 1;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void ButtonClick();
};
