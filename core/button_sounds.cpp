#include "core/button_sounds.h"

#include "core/audio_channels.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

STARWRAP_COMPONENT(ButtonSounds);

void ButtonSounds::Describe(engine::ComponentType& type) { type.Bind("ButtonClick", &ButtonSounds::ButtonClick); }

void ButtonSounds::Visit(engine::Fields& f) {
    f("clickSound", clickSound)("clickSoundPitch", clickSoundPitch)("clickSoundVolume", clickSoundVolume);
}

void ButtonSounds::ButtonClick() { Kite::AudioChannels::Play(clickSound, clickSoundVolume, 0, clickSoundPitch); }
