// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings.h"

#include <array>

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "core/player_settings.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_text.h"
#include "ui/rotator_ui.h"

// Carries values between toggles and settings as plain integers. On the first frame each setting
// is cast into its toggle's state; a bound handler later casts that state back. The handlers read
// the state without advancing it, so the toggle must have turned before one runs. Settings are
// written out only after a state has been accepted.
STARWRAP_COMPONENT(Settings);

namespace {
using Kite::PlayerSettings;

// The order is the mapping: a setting's numeric value indexes its word, so shake 2 shows "OFF".
// The table's size is also the limit its handler accepts, so shake state 3 is refused until a
// fourth word exists.
constexpr std::array<const char*, 3> kShakeWords{"FULL", "REDUCED", "OFF"};
constexpr std::array<const char*, 2> kFlashWords{"FULL", "REDUCED"};

// Null covers both an unset reference and an object without a RotatorUI, so callers need one
// check.
RotatorUI* ToggleOf(const engine::Ref<engine::SceneObject>& button) { return button ? button->Get<RotatorUI>() : nullptr; }

template <class T>
void ShowSetting(const engine::Ref<engine::SceneObject>& button, T setting) {
    if (RotatorUI* toggle = ToggleOf(button)) {
        toggle->state = static_cast<int>(setting);
        toggle->UpdateSprite();
    }
}

// The toggle's state becomes the setting; a state the setting does not have (beyond
// `count`) leaves it alone.
template <class T>
bool FollowToggle(const engine::Ref<engine::SceneObject>& button, T& setting, int count) {
    RotatorUI* toggle = ToggleOf(button);
    if (!toggle || toggle->state < 0 || toggle->state >= count) return false;
    // `setting` refers to the live value, so the change is in place before the caller writes the
    // settings out.
    setting = static_cast<T>(toggle->state);
    return true;
}

template <size_t N>
void ShowWord(const engine::Ref<engine::SceneObject>& word, const std::array<const char*, N>& words, int index) {
    engine::InterfaceText* text = word ? word->Get<engine::InterfaceText>() : nullptr;
    // An index outside the table leaves the old word standing.
    if (text && index >= 0 && index < static_cast<int>(N)) text->SetText(words[index]);
}
}  // namespace

void Settings::Describe(engine::ComponentType& type) {
    type.Bind("UpdateMusicButton", &Settings::UpdateMusicButton)
        .Bind("UpdateSoundButton", &Settings::UpdateSoundButton)
        .Bind("UpdateShakeButton", &Settings::UpdateShakeButton)
        .Bind("UpdateFlashButton", &Settings::UpdateFlashButton);
}

void Settings::Visit(engine::Fields& f) {
    f("musicButton", musicButton)("sfxButton", sfxButton)("shakeButton", shakeButton)("flashButton", flashButton)(
        "shakeWord", shakeWord)("flashWord", flashWord);
}

void Settings::OnFirstFrame() {
    ShowSetting(musicButton, Kite::MusicPlayer::mute(world()));
    ShowSetting(sfxButton, Kite::AudioChannels::mute(world()));
    ShowSetting(shakeButton, PlayerSettings::shake(world()));
    ShowSetting(flashButton, PlayerSettings::flashes(world()));
    _ShowWords();
}

void Settings::UpdateMusicButton() {
    if (FollowToggle(musicButton, Kite::MusicPlayer::mute(world()), 2)) PlayerSettings::Write(world());
}

void Settings::UpdateSoundButton() {
    if (FollowToggle(sfxButton, Kite::AudioChannels::mute(world()), 2)) PlayerSettings::Write(world());
}

void Settings::UpdateShakeButton() {
    if (!FollowToggle(shakeButton, PlayerSettings::shake(world()), static_cast<int>(kShakeWords.size()))) return;
    PlayerSettings::Write(world());
    // The word is read back from the setting, so this has to follow FollowToggle.
    _ShowWords();
}

void Settings::UpdateFlashButton() {
    if (!FollowToggle(flashButton, PlayerSettings::flashes(world()), static_cast<int>(kFlashWords.size()))) return;
    PlayerSettings::Write(world());
    _ShowWords();
}

void Settings::_ShowWords() {
    ShowWord(shakeWord, kShakeWords, static_cast<int>(PlayerSettings::shake(world())));
    ShowWord(flashWord, kFlashWords, static_cast<int>(PlayerSettings::flashes(world())));
}
