// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class ComponentType;
}

// Binds the settings screen's music and sound toggles to the audio system's two mutes.
class Settings : public engine::Component {
public:
    engine::Ref<engine::SceneObject> musicButton;
    engine::Ref<engine::SceneObject> sfxButton;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void UpdateMusicButton();
    void UpdateSoundButton();
};
