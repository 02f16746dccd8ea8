// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/faders.h"

#include <cmath>

#include "core/game_behaviour.h"
#include "core/player_settings.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Fades four named overlay images by moving their alpha at a signed rate per second. The setters
// store a rate and a target and activate the overlay; OnFrame then steps each one through
// _UpdateFader, which returns the rate for the next frame, or 0 once the fade is over. An overlay
// faded out to zero is deactivated, while one faded in stays active until it is faded out.
STARWRAP_COMPONENT(Faders);

void Faders::Visit(engine::Fields& f) { f("debugKeys", debugKeys); }

Faders::Overlay Faders::_Find(engine::World& world, const char* name) {
    Overlay overlay;
    // The lookup is for active objects, so the overlays have to be active until OnCreate has found
    // all four and switches them off.
    overlay.object = world.FindActive(name);
    if (overlay.object) overlay.image = overlay.object->Get<engine::Image>();
    return overlay;
}

void Faders::OnCreate() {
    _flash = _Find(world(), "Flash");
    _gameFader = _Find(world(), "GameFader");
    _pauseFader = _Find(world(), "PauseFader");
    _screenFader = _Find(world(), "ScreenFader");
    if (_flash.object) _flash.object->SetActivated(false);
    for (Overlay* overlay : {&_gameFader, &_pauseFader, &_screenFader}) {
        if (overlay->object) overlay->object->SetActivated(false);
        if (overlay->image) overlay->image->color = {0, 0, 0, 0};
    }
}

void Faders::OnFrame() {
    // A pause holds the flash and the game fade where they are; the pause and screen faders run
    // on.
    if (!GameBehaviour::paused(world())) {
        _flashOffset = _UpdateFader(_flash, _flashOffset, _flashTarget);
        _gameFaderOffset = _UpdateFader(_gameFader, _gameFaderOffset, _gameFaderTarget);
    }
    _pauseFaderOffset = _UpdateFader(_pauseFader, _pauseFaderOffset, _pauseFaderTarget);
    _screenFaderOffset = _UpdateFader(_screenFader, _screenFaderOffset, _screenFaderTarget);
    if (debugKeys) _DebugKeys();
}

// A positive offset raises alpha and a negative one lowers it, clamped at the target: from 0 at
// offset 2 toward 1 takes half a second.
float Faders::_UpdateFader(Overlay& overlay, float offset, float target) {
    if (offset == 0) return 0;
    // Without its image a fade could never end and its callers would wait for ever.
    if (!overlay.image) return 0;
    engine::Color color = overlay.image->color;
    float a = color.a;
    float dt = world().clock().frameSeconds;
    if (offset > 0) {
        if (a < target) {
            a += dt * offset;
            if (a >= target) a = target, offset = 0;
        } else {
            offset = 0;
        }
    } else {
        if (a > target) {
            a += dt * offset;
            if (a <= target) a = target, offset = 0;
        } else {
            offset = 0;
        }
        if (offset == 0 && a == 0 && overlay.object) overlay.object->SetActivated(false);
    }
    color.a = a;
    overlay.image->color = color;
    return offset;
}

void Faders::_Activate(Overlay& overlay) {
    if (overlay.object) overlay.object->SetActivated(true);
}

void Faders::_Target(float offset, float& target) {
    if (offset > 0) target = 1;
    if (offset < 0) target = 0;
}

void Faders::Flash(engine::Color color, float speed) {
    // A softer flash fades at a slower rate, so it lasts as long and the level still waits
    // for it as before.
    float strength = PlayerSettings::FlashStrength(world());
    color.a *= strength;
    if (_flash.image) _flash.image->color = color;
    _flashTarget = 0;
    // At speed 0.5 and strength 0.5, alpha 0.5 falls by 0.25 a second and takes 2 seconds, as
    // alpha 1 at 0.5 does.
    _flashOffset = -std::abs(speed) * strength;
    _Activate(_flash);
}

// The argument is not used; the flash is white at speed 0.5.
void Faders::Flash(float) { Flash(engine::Color{1, 1, 1, 1}, 0.5f); }

void Faders::SetGameFader(float offset) {
    _Target(offset, _gameFaderTarget);
    _gameFaderOffset = offset;
    _Activate(_gameFader);
}

// The colour's alpha is where the fade starts from.
void Faders::SetGameFader(float offset, engine::Color color) {
    if (_gameFader.image) _gameFader.image->color = color;
    SetGameFader(offset);
}

// Unlike the game and screen faders, this one can stop part way: offset 1 with target 0.5 ends at
// half alpha.
void Faders::SetPauseFader(float offset, float target) {
    if (offset > 0) _pauseFaderTarget = std::abs(target);
    if (offset < 0) _pauseFaderTarget = 0;
    _pauseFaderOffset = offset;
    _Activate(_pauseFader);
}

void Faders::SetScreenFader(float offset) {
    _Target(offset, _screenFaderTarget);
    _screenFaderOffset = offset;
    _Activate(_screenFader);
}

// These act while a key is held, so holding Z restarts the flash each frame and it fades only
// after release.
void Faders::_DebugKeys() {
    const engine::Input& input = world().input();
    using engine::Key;
    if (input.Held(Key::W)) SetGameFader(1);
    if (input.Held(Key::E)) SetGameFader(-1);
    if (input.Held(Key::A)) SetPauseFader(1, 0.5f);
    if (input.Held(Key::S)) SetPauseFader(-1, 0.5f);
    if (input.Held(Key::Z)) Flash(engine::Color{1, 1, 1, 1}, 0.5f);
    if (input.Held(Key::Y)) SetScreenFader(1);
    if (input.Held(Key::U)) SetScreenFader(-1);
}

}  // namespace Kite
