// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pause_ui.h"

#include <algorithm>
#include <cctype>

#include "core/audio_channels.h"
#include "core/game_behaviour.h"
#include "core/music_player.h"
#include "core/player_settings.h"
#include "effects/faders.h"
#include "engine/platform/key.h"
#include "engine/platform/services.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_rect.h"
#include "player/player_controls.h"
#include "ui/rotator_ui.h"

// Runs the pause panel, the sound toggle, the link buttons and the short message in the centre of
// the screen. OnAfterFrame drives it: it ages the message, lets LevelPanel finish a pending exit
// or replay, then reads the pause keys. PauseGame and ResumeGame are a pair that swap the button
// and the panel and set the world's pause flag, which also freezes the message. Both do nothing
// once the player is leaving the level.
STARWRAP_COMPONENT(PauseUI);

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o) o->SetActivated(shown);
}

std::string UpperCase(std::string text) {
    // The character goes in as unsigned because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes past ASCII.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
}  // namespace

void PauseUI::Describe(engine::ComponentType& type) {
    type.Bind("PauseGame", &PauseUI::PauseGame)
        .Bind("ResumeGame", &PauseUI::ResumeGame)
        .Bind("ExitGame", &LevelPanel::ExitGame)
        .Bind("Replay", &LevelPanel::Replay)
        .Bind("UpdateSound", &PauseUI::UpdateSound)
        .Bind("Facebook", &PauseUI::Facebook)
        .Bind("Twitter", &PauseUI::Twitter);
    // One component is published in three roles: as itself, as the pause panel's state and as the
    // place where centre messages are shown.
    Kite::PublishWhileAlive<PauseUI, instance, Kite::PanelState::pause, Kite::CentreMessage::current>(type);
}

void PauseUI::Visit(engine::Fields& f) {
    f("pauseButton", pauseButton)("pausePanel", pausePanel)("soundButton", soundButton)("faceBook", faceBook)(
        "twitter", twitter);
    VisitPanelFields(f);
    f.Runtime("messenger", messenger)
        .Runtime("_messengerTimer", _messengerTimer)
        .Runtime("_messengerScaleStep", _messengerScaleStep);
}

void PauseUI::OnCreate() {
    Show(pausePanel, false);
}

void PauseUI::OnFirstFrame() {
    if (!soundButton) return;
    // The toggle shows 1 only when music and effects are both muted; with just one of them muted
    // it shows 0.
    if (RotatorUI* toggle = soundButton->Get<RotatorUI>())
        toggle->state = Kite::MusicPlayer::mute(world()) && Kite::AudioChannels::mute(world()) ? 1 : 0;
}

void PauseUI::OnAfterFrame() {
    _UpdateMessage();
    _CheckFades();
    // Escape (a controller's B) and the pause key (its Start) both pause and resume.
    const engine::Input& input = world().input();
    if (_Leaving() || !(input.Pressed(engine::Key::Escape) || input.Pressed(engine::Key::Pause))) return;
    // The pause flag decides the direction, so one key press can only pause or resume, not both.
    if (Kite::GameBehaviour::paused(world())) ResumeGame();
    else PauseGame();
}

void PauseUI::Message(const engine::FontFamily* font, int size, engine::Color color, const std::string& text,
                      float sustain, float scaleStep) {
    // A call without a size, a font or a canvas returns before the old message is touched, so that
    // one stays up.
    if (size <= 0 || !font) return;
    engine::SceneObject& self = object();
    if (!self.Get<engine::Canvas>()) return;
    // Only one message is shown at a time: the new one replaces the old, even in mid-fade.
    if (messenger) world().Destroy(messenger.get());
    engine::SceneObject& shown = world().CreateObject("Messenger", &self);
    shown.SetIndexInParent(0);
    auto& label = shown.Add<engine::InterfaceText>();
    label.SetText(UpperCase(text));
    label.font = font;
    label.fontSize = size;
    label.alignment = engine::TextAlignment::Centre;
    label.color = color;
    label.takesPointer = false;
    messenger = &shown;
    _messengerTimer = sustain;
    _messengerScaleStep = scaleStep;
}

void PauseUI::_UpdateMessage() {
    // A paused game holds the message as it is, with its time and its fade.
    if (Kite::GameBehaviour::paused(world()) || !messenger || !messenger->activeInScene()) return;
    auto* label = messenger->Get<engine::InterfaceText>();
    if (!label) return;
    float dt = world().clock().frameSeconds;
    // With a `sustain` of 2 the message keeps its colour for 2 seconds; then alpha drops by 1 a
    // second, so a solid colour takes one more second to vanish.
    if (_messengerTimer > 0) {
        _messengerTimer -= dt;
    } else {
        label->color.a -= dt;
        if (label->color.a < 0) {
            world().Destroy(messenger.get());
            // The reference is dropped and the method left at once, since the scaling below would
            // use the destroyed object.
            messenger = nullptr;
            return;
        }
    }
    engine::Vec3 scale = messenger->relativeScale();
    // Growth is added, not multiplied: a step of 0.5 over 2 seconds takes a scale of 1 to 2,
    // whatever the frame rate.
    float growth = _messengerScaleStep * dt;
    messenger->SetRelativeScale({scale.x + growth, scale.y + growth, scale.z});
}

void PauseUI::PauseGame() {
    // After an exit or replay is chosen, the pause state stays as it is until the screen fade has
    // ended.
    if (_Leaving()) return;
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetPauseFader(1, 0.5f);
    Show(pauseButton, false);
    Show(pausePanel, true);
    Kite::GameBehaviour::paused(world()) = true;
    // Pending changes are written now, so they are kept if the player closes the game from the
    // pause.
    world().preferences().SaveIfChanged();
}

void PauseUI::ResumeGame() {
    if (_Leaving()) return;
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetPauseFader(-1, 0.5f);
    Show(pauseButton, true);
    Show(pausePanel, false);
    Kite::GameBehaviour::paused(world()) = false;
    // The stock is read afresh from the preferences, so nukes gained or spent while paused show at
    // once.
    if (PlayerControls* controls = PlayerControls::instance(world()))
        controls->ShowNukeStock(world().preferences().Integer("nukes5", 0));
}

void PauseUI::UpdateSound() {
    RotatorUI* toggle = soundButton ? soundButton->Get<RotatorUI>() : nullptr;
    // States other than 0 and 1 leave the sound as it was.
    if (!toggle || (toggle->state != 0 && toggle->state != 1)) return;
    // One toggle sets both mutes, which keeps them in agreement with the test in OnFirstFrame, and
    // the choice is then written out.
    Kite::MusicPlayer::mute(world()) = Kite::AudioChannels::mute(world()) = toggle->state == 1;
    Kite::PlayerSettings::Write(world());
}

void PauseUI::Facebook() { _OpenLink(faceBook); }

void PauseUI::Twitter() { _OpenLink(twitter); }

void PauseUI::_OpenLink(const std::string& address) {
    // An empty address makes its button do nothing.
    if (!address.empty()) world().services().OpenUrl(address);
}
