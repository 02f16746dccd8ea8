// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/final_sequence.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// Plays the closing scene from a table of steps that OnFrame drives through _Script. The state
// field picks the step: its condition gates it, its action works frame by frame until it reports
// an end, and its named line then goes to the centre messenger. OnCreate moves the boss and
// mothership to their start heights and hides them; later steps ease the stored start positions
// and write them back to the objects. A missing boss, ship or pilot ends its step early instead of
// stalling the script.
STARWRAP_COMPONENT(FinalSequence);

namespace {
constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr engine::Color RED{1, 0, 0, 1};
constexpr float SUSTAIN = 2, SCALE_STEP = 0.05f;
// The heights the boss and the mothership wait at, above the view, until their entrance.
constexpr float BOSS_START_Y = 5, MOTHERSHIP_START_Y = 9;
// Alpha lost per second: controls at full alpha take two seconds to fade.
constexpr float CONTROLS_FADE = 0.5f;
constexpr float SPEECH_PAUSE = 5;
// The approaches close, and the retreat opens, a hundredth of the distance per frame.
constexpr float APPROACH = 0.01f;
// Both are measured from the boss's stop height: the descent ends within the first, the retreat
// beyond the second.
constexpr float BOSS_ARRIVED = 0.25f, BOSS_GONE = 6;
// A boss authored at its entrance height still has somewhere to retreat from.
constexpr float LEAST_RETREAT = 0.01f;
constexpr engine::Vec3 MUZZLE{0, 4, 0};
constexpr int SHOT_INTEGRITY = 100;
constexpr float SHOT_SHAKE = 0.5f;
// The mothership hovers this far above the pilot; its beam comes on within BEAM_GAP, and
// the pilot is aboard within ABOARD_GAP.
constexpr float HOVER = 1.25f, BEAM_GAP = 2, ABOARD_GAP = 1;
// Alpha lost per second: an opaque pilot is gone in about half a second.
constexpr float PILOT_FADE = 2;
// Shared by _BossDescends and _Fire, so both report the same cause.
constexpr const char* NO_BOSS = "has no boss: its descent, shots and retreat are left out, and the ship is lost without a shot";
constexpr float MOTHERSHIP_CLIMB = 4;
}  // namespace

void FinalSequence::Visit(engine::Fields& f) {
    // The start positions are changed by the steps as they run, so they count as progress and are
    // visited as runtime values, like the timers and state.
    f.Runtime("_bossStart", _bossStart).Runtime("_bossStop", _bossStop).Runtime("_mothershipStart", _mothershipStart);
    f.Runtime("_timer", _timer);
    f("boss", boss)("mothership", mothership)("mothershipBeam", mothershipBeam)("font", font)("fontSize", fontSize);
    f("bullets", bullets)("bulletsDelay", bulletsDelay).Runtime("bulletsTimer", bulletsTimer)("bulletsSpeed",
                                                                                              bulletsSpeed);
    alarmSound.Visit(f, "alarmSound");
    monsterSound.Visit(f, "monsterSound");
    bulletSound.Visit(f, "bulletSound");
    f("lines", lines);
    f.Runtime("state", state);
}

void FinalSequence::OnCreate() {
    if (boss) {
        // Must be read before the boss is moved: the authored position is where the descent ends.
        _bossStop = boss->position();
        _bossStart = {_bossStop.x, BOSS_START_Y, 0};
        boss->SetPosition(_bossStart);
    }
    if (mothership) {
        _mothershipStart = {mothership->position().x, MOTHERSHIP_START_Y, 0};
        mothership->SetPosition(_mothershipStart);
    }
    // The boss comes back in _Celebrate, the mothership in _MothershipAppears and the beam in
    // _PilotReached.
    _Activate(boss, false);
    _Activate(mothership, false);
    _Activate(mothershipBeam, false);
}

void FinalSequence::OnFrame() {
    if (!Kite::GameBehaviour::paused(world())) _Script();
}

float FinalSequence::_GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2) {
    return Kite::GameBehaviour::GetAngle(object1, object2);
}

// Each step waits for its condition, does its work frame by frame until it is over, then
// says its line. The finish test and the controls' fade hand on within the frame; every
// later step waits for the next one.
struct FinalSequence::Step {
    // Null lets the step start at once. Otherwise it is asked again on every frame, even after the
    // action has begun to wait.
    bool (FinalSequence::*condition)() const;
    // Null counts as done at once, for a step that only says its line.
    StepEnd (FinalSequence::*action)();
    // A name in `lines`, or none.
    const char* message;
    engine::Color color;
    bool nextInSameFrame;
};

// The state field indexes this table, so inserting or moving a row shifts the steps after it.
// SkipNext in _PilotReached relies on _PilotFaded being the very next row.
const FinalSequence::Step FinalSequence::kSteps[] = {
    {&FinalSequence::_LevelIsOver, &FinalSequence::_ShieldOff, nullptr, WHITE, true},
    {nullptr, &FinalSequence::_FadeControls, nullptr, WHITE, true},
    {nullptr, &FinalSequence::_Celebrate, "congratulations", WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_StartSpeechPause, "defeated", WHITE, false},
    {nullptr, &FinalSequence::_SpeechPause, nullptr, WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_FirstAlarm, "maybe not", WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_Alarm, "menace", WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_AlarmAndRoar, "no chance", RED, false},
    {nullptr, &FinalSequence::_BossDescends, "eject", RED, false},
    {nullptr, &FinalSequence::_ShipDown, nullptr, WHITE, false},
    {nullptr, &FinalSequence::_BossRetreats, "abandoned", WHITE, false},
    {&FinalSequence::_MessageGone, nullptr, "rescued", WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_MothershipAppears, nullptr, WHITE, false},
    {nullptr, &FinalSequence::_PilotReached, "another day", WHITE, false},
    {nullptr, &FinalSequence::_PilotFaded, nullptr, WHITE, false},
    {nullptr, &FinalSequence::_MothershipClimbs, "to be continued", WHITE, false},
    {&FinalSequence::_MessageGone, &FinalSequence::_ShipHandedBack, nullptr, WHITE, false},
};

void FinalSequence::_Script() {
    // Read at the first step rather than at creation, so a field set after the load counts.
    if (state == 0 && !_linesRead) _ReadLines(), _linesRead = true;
    // Goes round again only after a step marked to hand on in the same frame. Waiting leaves state
    // alone, so the same row runs again next frame.
    while (state >= 0 && state < static_cast<int>(std::size(kSteps))) {
        const Step& step = kSteps[state];
        if (step.condition && !(this->*step.condition)()) return;
        const StepEnd end = step.action ? (this->*step.action)() : StepEnd::Done;
        if (end == StepEnd::Waiting) return;
        // SkipNext says nothing either, so without a pilot "another day" is left out together with
        // the fade.
        if (end == StepEnd::Done && step.message) _Say(step.color, step.message);
        // From _PilotReached, row 13, SkipNext leads to row 15, _MothershipClimbs.
        state += end == StepEnd::SkipNext ? 2 : 1;
        if (!step.nextInSameFrame) return;
    }
}

bool FinalSequence::_LevelIsOver() const { return Game::NothingLeft(world()); }

bool FinalSequence::_MessageGone() const { return !_MessageShowing(); }

FinalSequence::StepEnd FinalSequence::_ShieldOff() {
    if (Player* ship = Player::instance(world())) ship->TurnOffAllShield();
    return StepEnd::Done;
}

// Controls without a TransparencyGroup are switched off at once, and having no controls counts as
// done.
FinalSequence::StepEnd FinalSequence::_FadeControls() {
    PlayerControls* controls = PlayerControls::instance(world());
    auto* group = controls ? controls->object().Get<engine::TransparencyGroup>() : nullptr;
    if (group) {
        group->alpha -= CONTROLS_FADE * world().clock().frameSeconds;
        if (group->alpha > 0) return StepEnd::Waiting;
    }
    if (controls) controls->object().SetActivated(false);
    return StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_Celebrate() {
    // Stays on through the speech until _FirstAlarm switches it off.
    if (Kite::ConfettiSpawner* confetti = Kite::ConfettiSpawner::instance(world())) confetti->SetEnabled(true);
    Player::state(world()) = Player::Mode::Outro;
    _Activate(boss, true);
    return StepEnd::Done;
}

// This step's line is shown as soon as the timer is set, so the pause and the message overlap. The
// first alarm waits for whichever lasts longer.
FinalSequence::StepEnd FinalSequence::_StartSpeechPause() {
    _timer = SPEECH_PAUSE;
    return StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_SpeechPause() {
    _timer -= world().clock().frameSeconds;
    return _timer < 0 ? StepEnd::Done : StepEnd::Waiting;
}

FinalSequence::StepEnd FinalSequence::_FirstAlarm() {
    if (Kite::ConfettiSpawner* confetti = Kite::ConfettiSpawner::instance(world())) confetti->SetEnabled(false);
    return _Alarm();
}

FinalSequence::StepEnd FinalSequence::_Alarm() {
    alarmSound.Play(world());
    return StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_AlarmAndRoar() {
    alarmSound.Play(world());
    monsterSound.Play(world());
    return StepEnd::Done;
}

// Uses _bossStart as the boss's moving position. From height 5 with a stop at 1 it goes to 4.96,
// then 4.9204, ever slower, and the step ends once the gap is under BOSS_ARRIVED.
FinalSequence::StepEnd FinalSequence::_BossDescends() {
    if (boss) {
        boss->SetPosition(_bossStart);
        _bossStart.y += (_bossStop.y - _bossStart.y) * APPROACH;
        if (std::abs(_bossStop.y - _bossStart.y) >= BOSS_ARRIVED) return StepEnd::Waiting;
    } else {
        _Missing(NO_BOSS);
    }
    Player::state(world()) = Player::Mode::Drift;
    // The story needs the ship shot down, so the test option that makes it unbreakable ends here.
    if (Player* ship = Player::instance(world())) ship->collisionData.invincible = false;
    return StepEnd::Done;
}

// Calls _Fire every frame until the ship's object is no longer active in the scene, which is taken
// as its loss.
FinalSequence::StepEnd FinalSequence::_ShipDown() {
    Player* ship = Player::instance(world());
    if (!ship) {
        _Missing("finds no ship to shoot down");
        return StepEnd::Done;
    }
    if (!ship->object().activeInScene()) return StepEnd::Done;
    _Fire();
    return StepEnd::Waiting;
}

// Carries on from the height the descent left. Each frame adds a hundredth of the distance from
// the stop, so a gap of 0.24 becomes 0.2424 and the boss gathers speed. The sign of the gap is
// kept, which sends it back the way it came.
FinalSequence::StepEnd FinalSequence::_BossRetreats() {
    if (boss) {
        boss->SetPosition(_bossStart);
        float away = _bossStart.y - _bossStop.y;
        if (std::abs(away) < LEAST_RETREAT) away = LEAST_RETREAT;
        _bossStart.y += away * APPROACH;
        if (std::abs(_bossStart.y - _bossStop.y) <= BOSS_GONE) return StepEnd::Waiting;
    }
    return StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_MothershipAppears() {
    if (!mothership) _Missing("has no mothership: the rescue ship stays unseen");
    _Activate(mothership, true);
    return StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_MothershipClimbs() {
    if (mothership)
        mothership->SetPosition(mothership->position() +
                                engine::Vec3{0, MOTHERSHIP_CLIMB * world().clock().frameSeconds, 0});
    const bool shipHandedBack = Player::state(world()) == Player::Mode::UserControl;
    // Either a message still showing or a ship already under user control keeps the climb going.
    // The step's own line therefore waits until the one before it has gone.
    return _MessageShowing() || shipHandedBack ? StepEnd::Waiting : StepEnd::Done;
}

FinalSequence::StepEnd FinalSequence::_ShipHandedBack() {
    // Handing the ship back lets the level's loss countdown run on to the game-over panel.
    Player::state(world()) = Player::Mode::UserControl;
    // Not reporting Done keeps state on this last row, so the mode is set again on later frames.
    return StepEnd::Waiting;
}

// Matches the pilot's x at once but eases the height. With the pilot at 2 the goal is 3.25; from 9
// the gap is -5.75 and the height becomes 8.9425. The gap handed back is the one before this move,
// and it is left untouched when there is no pilot.
bool FinalSequence::_TrackPilot(float& gap) {
    PlayerPilot* pilot = PlayerPilot::instance(world());
    if (!pilot) return false;
    engine::Vec3 at = pilot->object().position();
    _mothershipStart.x = at.x;
    // Only the object is optional: the tracked position moves on without it, so the gap that
    // _PilotReached waits on still closes.
    if (mothership) mothership->SetPosition(_mothershipStart);
    gap = at.y + HOVER - _mothershipStart.y;
    _mothershipStart.y += gap * APPROACH;
    return true;
}

FinalSequence::StepEnd FinalSequence::_PilotReached() {
    float gap = 0;
    if (!_TrackPilot(gap)) {
        // Only the ship's loss ejects a pilot, long before this step: none is coming.
        _Missing("finds no ejected pilot (the ship's pilot template?): the pick-up is left out");
        return StepEnd::SkipNext;
    }
    // The mothership comes down from above, so the gap is negative until it arrives.
    if (std::abs(gap) < BEAM_GAP) _Activate(mothershipBeam, true);
    // ABOARD_GAP is smaller than BEAM_GAP, so the beam is already on when the step ends.
    return std::abs(gap) >= ABOARD_GAP ? StepEnd::Waiting : StepEnd::Done;
}

// Goes on tracking, so the mothership stays above a pilot that moves while fading. A pilot without
// a sprite is removed at once.
FinalSequence::StepEnd FinalSequence::_PilotFaded() {
    float gap = 0;
    if (!_TrackPilot(gap)) return StepEnd::Done;
    PlayerPilot* pilot = PlayerPilot::instance(world());
    if (engine::SpriteRenderer* sprite = pilot->GetSpriteRenderer()) {
        sprite->color.a -= PILOT_FADE * world().clock().frameSeconds;
        if (sprite->color.a >= 0) return StepEnd::Waiting;
    }
    _Activate(mothershipBeam, false);
    world().Destroy(&pilot->object());
    return StepEnd::Done;
}

// Runs once per frame from _ShipDown, with bulletsTimer spacing the shots. The frame that uses up
// the timer still returns, so the shot leaves on the next one.
void FinalSequence::_Fire() {
    Player* ship = Player::instance(world());
    if (!ship) return;
    if (bulletsTimer > 0) {
        bulletsTimer -= world().clock().frameSeconds;
        return;
    }
    // Checked on the template, so a shot that cannot fly is never copied at all.
    bool armed = bullets && bullets->Get<AlienBullet>();
    if (!boss || !armed) {
        _Missing(boss ? "has no shot template with an AlienBullet: the ship is lost without a shot" : NO_BOSS);
        // Kills the ship directly, since no shot will come to do it.
        ship->OnKilled(nullptr);
        return;
    }
    engine::SceneObject* shot = world().Copy(*bullets, boss->position() + MUZZLE, {});
    auto* bullet = shot ? shot->Get<AlienBullet>() : nullptr;
    if (!bullet) return;
    // In radians, as cos and sin need, and turned into degrees for the rotation. Speed and
    // rotation share it, so the shot's turn follows its flight.
    float a = _GetAngle(&ship->object(), shot);
    bullet->speed = engine::Vec3{std::cos(a), std::sin(a), 0} * static_cast<float>(bulletsSpeed);
    shot->SetRotation(engine::Quat::AboutZ(a * engine::kDegreesPerRadian));
    bullet->collisionData.structuralIntegrity = SHOT_INTEGRITY;
    shot->SetActivated(true);
    bulletSound.Play(world());
    if (Kite::CameraShake* shake = Kite::CameraShake::instance(world())) shake->shakeDuration = SHOT_SHAKE;
    bulletsTimer = bulletsDelay;
}

// Builds pairs of name and message: a line in square brackets opens an entry and the lines after
// it are joined to it. Blank lines, lines starting with # and text before the first name are
// dropped.
void FinalSequence::_ReadLines() {
    _lines.clear();
    if (!lines) {
        _Missing("has no lines (a text asset): it says nothing");
        return;
    }
    const std::string& text = lines->text();
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Steps past the newline; after a last line without one this is beyond the size, which
        // ends the loop.
        at = end + 1;
        // Without this a CR LF file would leave a CR after the closing bracket, and no name would
        // be recognised.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') _lines.emplace_back(line.substr(1, line.size() - 2), "");
        else if (!_lines.empty() && !line.empty()) {
            std::string& message = _lines.back().second;
            // The messenger breaks its lines where the text has CR LF.
            message += (message.empty() ? "" : "\r\n") + line;
        }
    }
    // Checks the names when the text is read, so a gap is logged at the start of the sequence and
    // not when its step comes.
    for (const Step& step : kSteps)
        if (step.message && std::none_of(_lines.begin(), _lines.end(), [&](const auto& l) { return l.first == step.message; }))
            engine::Log::Error("text/" + lines->name() + ".txt: no [" + step.message + "] line: the ending says nothing there");
}

void FinalSequence::_Say(engine::Color color, const char* name) {
    Kite::CentreMessage* messenger = Kite::CentreMessage::current(world());
    if (!messenger) {
        _Missing("finds no messenger: its lines are not shown");
        return;
    }
    // Compares by content, and an entry with an empty text is still sent.
    for (const auto& [lineName, text] : _lines)
        if (lineName == name) messenger->Message(font, fontSize, color, text, SUSTAIN, SCALE_STEP);
}

// Without a messenger nothing counts as showing, so the steps that wait on _MessageGone go on.
bool FinalSequence::_MessageShowing() const {
    const Kite::CentreMessage* messenger = Kite::CentreMessage::current(world());
    return messenger && messenger->MessageShowing();
}

void FinalSequence::_Activate(const engine::Ref<engine::SceneObject>& figure, bool on) {
    if (figure) figure->SetActivated(on);
}

// The cause is both what First is asked about and the end of the logged sentence, so it must read
// on from the component's name.
void FinalSequence::_Missing(const char* cause) {
    if (Kite::ReportOnce::First(world(), this, cause))
        engine::Log::Warning(object().Path() + ": FinalSequence " + cause);
}
