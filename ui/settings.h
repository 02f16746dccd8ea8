#pragma once
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class ComponentType;
}

// Binds the settings screen's toggles to the player's settings: the music and sound toggles
// to the audio system's two mutes, the shake toggle (full, reduced, off) and the flash
// toggle (full, reduced) to the comfort settings, each with a word that names its state.
// Every change is kept in the store at once.
class Settings : public engine::Component {
public:
    engine::Ref<engine::SceneObject> musicButton;
    engine::Ref<engine::SceneObject> sfxButton;
    engine::Ref<engine::SceneObject> shakeButton;
    engine::Ref<engine::SceneObject> flashButton;
    engine::Ref<engine::SceneObject> shakeWord;
    engine::Ref<engine::SceneObject> flashWord;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void UpdateMusicButton();
    void UpdateSoundButton();
    void UpdateShakeButton();
    void UpdateFlashButton();

private:
    void _ShowWords();
};
