// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/final_sequence.h"

#include <cmath>
#include <string>

#include "core/centre_message.h"
#include "core/game_behaviour.h"
#include "core/report_once.h"
#include "effects/camera_shake.h"
#include "effects/confetti_spawner.h"
#include "enemies/alien_bullet.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/transparency_group.h"
#include "flow/game.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "player/player_pilot.h"

STARWRAP_COMPONENT(FinalSequence);

Kite::SingleInstance<FinalSequence> FinalSequence::instance{"FinalSequence.instance"};

namespace {
constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr engine::Color RED{1, 0, 0, 1};
constexpr float SUSTAIN = 2, SCALE_STEP = 0.05f;
// The heights the boss and the mothership wait at, above the view, until their entrance.
constexpr float BOSS_START_Y = 5, MOTHERSHIP_START_Y = 9;
constexpr float CONTROLS_FADE = 0.5f;
constexpr float SPEECH_PAUSE = 5;
// The approaches close, and the retreat opens, a hundredth of the distance per frame.
constexpr float APPROACH = 0.01f;
constexpr float BOSS_ARRIVED = 0.25f, BOSS_GONE = 6;
// A boss authored at its entrance height still has somewhere to retreat from.
constexpr float LEAST_RETREAT = 0.01f;
constexpr engine::Vec3 MUZZLE{0, 4, 0};
constexpr int SHOT_INTEGRITY = 100;
constexpr float SHOT_SHAKE = 0.5f;
// The mothership hovers this far above the pilot; its beam comes on within BEAM_GAP, and
// the pilot is aboard within ABOARD_GAP.
constexpr float HOVER = 1.25f, BEAM_GAP = 2, ABOARD_GAP = 1;
constexpr float PILOT_FADE = 2;
constexpr const char* NO_BOSS = "has no boss: its descent, shots and retreat are left out, and the ship is lost without a shot";
constexpr float MOTHERSHIP_CLIMB = 4;
}  // namespace

void FinalSequence::Visit(engine::Fields& f) {
    f.Runtime("_bossStart", _bossStart).Runtime("_bossStop", _bossStop).Runtime("_mothershipStart", _mothershipStart);
    f.Runtime("_timer", _timer);
    f("boss", boss)("mothership", mothership)("mothershipBeam", mothershipBeam)("font", font)("fontSize", fontSize);
    f("bullets", bullets)("bulletsDelay", bulletsDelay).Runtime("bulletsTimer", bulletsTimer)("bulletsSpeed",
                                                                                              bulletsSpeed);
    alarmSound.Visit(f, "alarmSound");
    monsterSound.Visit(f, "monsterSound");
    bulletSound.Visit(f, "bulletSound");
    f.Runtime("state", state);
}

void FinalSequence::OnCreate() {
    instance.Publish(this);
    if (boss) {
        _bossStop = boss->position();
        _bossStart = {_bossStop.x, BOSS_START_Y, 0};
        boss->SetPosition(_bossStart);
    }
    if (mothership) {
        _mothershipStart = {mothership->position().x, MOTHERSHIP_START_Y, 0};
        mothership->SetPosition(_mothershipStart);
    }
    _Activate(boss, false);
    _Activate(mothership, false);
    _Activate(mothershipBeam, false);
}

void FinalSequence::OnFrame() {
    if (!Kite::GameBehaviour::paused) _Script();
}

float FinalSequence::_GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2) {
    return Kite::GameBehaviour::GetAngle(object1, object2);
}

bool FinalSequence::_LevelIsFinished() { return Game::NothingLeft(); }

void FinalSequence::_Script() {
    // The finish test and the controls' fade hand on within the frame; every later step
    // waits for the next one.
    for (;;) {
        int step = state;
        if (!_Step()) return;
        ++state;
        if (step > 1) return;
    }
}

bool FinalSequence::_Step() {
    switch (state) {
        case 0:
            if (!_LevelIsFinished()) return false;
            if (Player* ship = Player::instance) ship->TurnOffAllShield();
            return true;
        case 1: return _FadeControls();
        case 2: _Celebrate(); return true;
        case 3:
            if (_MessageShowing()) return false;
            _Say(WHITE, "you have defeated\r\nthe classics and\r\nsaved the Earth");
            _timer = SPEECH_PAUSE;
            return true;
        case 4:
            _timer -= world().clock().frameSeconds;
            return _timer < 0;
        case 5:
            if (_MessageShowing()) return false;
            if (Kite::ConfettiSpawner* confetti = Kite::ConfettiSpawner::instance) confetti->SetEnabled(false);
            alarmSound.Play();
            _Say(WHITE, "Wait a second,\r\nMaybe not");
            return true;
        case 6:
            if (_MessageShowing()) return false;
            alarmSound.Play();
            _Say(WHITE, "Unidentified\r\nmenace\r\napproaching");
            return true;
        case 7:
            if (_MessageShowing()) return false;
            alarmSound.Play();
            monsterSound.Play();
            _Say(RED, "You don\u2019t stand\r\na Chance!");
            return true;
        case 8: return _BossDescends();
        case 9: return _ShipDown();
        case 10: return _BossRetreats();
        case 11:
            if (_MessageShowing()) return false;
            _Say(WHITE, "you are being\r\nrescued by a friendly\r\nalien ship");
            return true;
        case 12:
            if (_MessageShowing()) return false;
            if (!mothership) _Missing("has no mothership: the rescue ship stays unseen");
            _Activate(mothership, true);
            return true;
        case 13: return _PilotReached();
        case 14: return _PilotFaded();
        case 15:
            if (mothership)
                mothership->SetPosition(mothership->position() +
                                        engine::Vec3{0, MOTHERSHIP_CLIMB * world().clock().frameSeconds, 0});
            if (_MessageShowing() || Player::state == 0) return false;
            _Say(WHITE, "To be continued...");
            return true;
        case 16:
            // Handing the ship back lets the level's loss countdown run on to the game-over panel.
            if (!_MessageShowing()) Player::state = 0;
            return false;
        default: return false;
    }
}

bool FinalSequence::_FadeControls() {
    PlayerControls* controls = PlayerControls::instance;
    auto* group = controls ? controls->object().Get<engine::TransparencyGroup>() : nullptr;
    if (group) {
        group->alpha -= CONTROLS_FADE * world().clock().frameSeconds;
        if (group->alpha > 0) return false;
    }
    if (controls) controls->object().SetActivated(false);
    return true;
}

void FinalSequence::_Celebrate() {
    if (Kite::ConfettiSpawner* confetti = Kite::ConfettiSpawner::instance) confetti->SetEnabled(true);
    _Say(WHITE, "Congratulations!");
    Player::state = 1;
    _Activate(boss, true);
}

bool FinalSequence::_BossDescends() {
    if (boss) {
        boss->SetPosition(_bossStart);
        _bossStart.y += (_bossStop.y - _bossStart.y) * APPROACH;
        if (std::abs(_bossStop.y - _bossStart.y) >= BOSS_ARRIVED) return false;
    } else {
        _Missing(NO_BOSS);
    }
    _Say(RED, "Eject, Eject,\r\nEject...");
    Player::state = 2;
    // The story needs the ship shot down, so the test option that makes it unbreakable ends here.
    if (Player* ship = Player::instance) ship->collisionData.invincible = false;
    return true;
}

bool FinalSequence::_ShipDown() {
    Player* ship = Player::instance;
    if (!ship) {
        _Missing("finds no ship to shoot down");
        return true;
    }
    if (!ship->object().activeInScene()) return true;
    _Fire();
    return false;
}

bool FinalSequence::_BossRetreats() {
    if (boss) {
        boss->SetPosition(_bossStart);
        float away = _bossStart.y - _bossStop.y;
        if (std::abs(away) < LEAST_RETREAT) away = LEAST_RETREAT;
        _bossStart.y += away * APPROACH;
        if (std::abs(_bossStart.y - _bossStop.y) <= BOSS_GONE) return false;
    }
    _Say(WHITE, "You abandoned ship\r\njust at the\r\nright time");
    return true;
}

bool FinalSequence::_TrackPilot(float& gap) {
    PlayerPilot* pilot = PlayerPilot::instance;
    if (!pilot) return false;
    engine::Vec3 at = pilot->object().position();
    _mothershipStart.x = at.x;
    if (mothership) mothership->SetPosition(_mothershipStart);
    gap = at.y + HOVER - _mothershipStart.y;
    _mothershipStart.y += gap * APPROACH;
    return true;
}

bool FinalSequence::_PilotReached() {
    float gap = 0;
    if (!_TrackPilot(gap)) {
        // Only the ship's loss ejects a pilot, long before this step: none is coming.
        _Missing("finds no ejected pilot (the ship's pilot template?): the pick-up is left out");
        state = 14;
        return true;
    }
    // The mothership comes down from above, so the gap is negative until it arrives.
    if (std::abs(gap) < BEAM_GAP) _Activate(mothershipBeam, true);
    if (std::abs(gap) >= ABOARD_GAP) return false;
    _Say(WHITE, "At least you\r\nlive to fight\r\nanother day");
    return true;
}

bool FinalSequence::_PilotFaded() {
    float gap = 0;
    if (!_TrackPilot(gap)) return true;
    PlayerPilot* pilot = PlayerPilot::instance;
    if (engine::SpriteRenderer* sprite = pilot->GetSpriteRenderer()) {
        sprite->color.a -= PILOT_FADE * world().clock().frameSeconds;
        if (sprite->color.a >= 0) return false;
    }
    _Activate(mothershipBeam, false);
    world().Destroy(&pilot->object());
    return true;
}

void FinalSequence::_Fire() {
    Player* ship = Player::instance;
    if (!ship) return;
    if (bulletsTimer > 0) {
        bulletsTimer -= world().clock().frameSeconds;
        return;
    }
    // Checked on the template, so a shot that cannot fly is never copied at all.
    bool armed = bullets && bullets->Get<AlienBullet>();
    if (!boss || !armed) {
        _Missing(boss ? "has no shot template with an AlienBullet: the ship is lost without a shot" : NO_BOSS);
        ship->OnKilled(nullptr);
        return;
    }
    engine::SceneObject* shot = world().Copy(*bullets, boss->position() + MUZZLE, {});
    auto* bullet = shot ? shot->Get<AlienBullet>() : nullptr;
    if (!bullet) return;
    float a = _GetAngle(&ship->object(), shot);
    bullet->speed = engine::Vec3{std::cos(a), std::sin(a), 0} * static_cast<float>(bulletsSpeed);
    shot->SetRotation(engine::Quat::AboutZ(a * engine::kDegreesPerRadian));
    bullet->collisionData.structuralIntegrity = SHOT_INTEGRITY;
    shot->SetActivated(true);
    bulletSound.Play();
    if (Kite::CameraShake* shake = Kite::CameraShake::instance) shake->shakeDuration = SHOT_SHAKE;
    bulletsTimer = bulletsDelay;
}

void FinalSequence::_Say(engine::Color color, const char* text) {
    Kite::CentreMessage* messenger = Kite::CentreMessage::current;
    if (!messenger) {
        _Missing("finds no messenger: its lines are not shown");
        return;
    }
    messenger->Message(font, fontSize, color, text, SUSTAIN, SCALE_STEP);
}

bool FinalSequence::_MessageShowing() const {
    const Kite::CentreMessage* messenger = Kite::CentreMessage::current;
    return messenger && messenger->MessageShowing();
}

void FinalSequence::_Activate(const engine::Ref<engine::SceneObject>& figure, bool on) {
    if (figure) figure->SetActivated(on);
}

void FinalSequence::_Missing(const char* cause) {
    if (Kite::ReportOnce::First(this, cause)) engine::Log::Warning(object().Path() + ": FinalSequence " + cause);
}
