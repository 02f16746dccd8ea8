// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings.h"

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "ui/rotator_ui.h"

STARWRAP_COMPONENT(Settings);

namespace {
RotatorUI* ToggleOf(const engine::Ref<engine::SceneObject>& button) { return button ? button->Get<RotatorUI>() : nullptr; }

void ShowMute(const engine::Ref<engine::SceneObject>& button, bool mute) {
    if (RotatorUI* toggle = ToggleOf(button)) {
        toggle->state = mute ? 1 : 0;
        toggle->UpdateSprite();
    }
}

// States other than on (0) and muted (1) leave the mute alone.
void FollowToggle(const engine::Ref<engine::SceneObject>& button, bool& mute) {
    RotatorUI* toggle = ToggleOf(button);
    if (toggle && (toggle->state == 0 || toggle->state == 1)) mute = toggle->state == 1;
}
}  // namespace

void Settings::Describe(engine::ComponentType& type) {
    type.Bind("UpdateMusicButton", &Settings::UpdateMusicButton).Bind("UpdateSoundButton", &Settings::UpdateSoundButton);
}

void Settings::Visit(engine::Fields& f) { f("musicButton", musicButton)("sfxButton", sfxButton); }

void Settings::OnFirstFrame() {
    ShowMute(musicButton, Kite::MusicPlayer::mute);
    ShowMute(sfxButton, Kite::AudioChannels::mute);
}

void Settings::UpdateMusicButton() { FollowToggle(musicButton, Kite::MusicPlayer::mute); }

void Settings::UpdateSoundButton() { FollowToggle(sfxButton, Kite::AudioChannels::mute); }
