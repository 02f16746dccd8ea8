// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/single_instance.h"
#include "core/sound.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/assets/text_asset.h"
#include "engine/render/font_family.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// The scripted ending of the last level, one step of a table at a time while the game is not
// paused: the controls fade, confetti and congratulations, then the alarm, the boss coming
// down with its threat, the order to eject, the ship shot down, its pilot drawn up into the
// beam of a friendly mothership, "To be continued...", and the game-over panel. Its lines
// come from a text asset (`lines`). While it exists the level never ends the ordinary way.
class FinalSequence : public engine::Component {
public:
    static constexpr Kite::SingleInstance<FinalSequence, "FinalSequence.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<FinalSequence, instance>(type); }

    engine::Ref<engine::SceneObject> boss;
    engine::Ref<engine::SceneObject> mothership;
    engine::Ref<engine::SceneObject> mothershipBeam;
    const engine::FontFamily* font = nullptr;
    int fontSize = 14;
    // A template carrying an AlienBullet: the boss's shot.
    engine::Ref<engine::SceneObject> bullets;
    float bulletsDelay = 1;
    float bulletsTimer = 0;
    int bulletsSpeed = 3;
    Kite::Sound alarmSound;
    Kite::Sound monsterSound;
    Kite::Sound bulletSound;
    // The lines it says: a `[name]` for each moment, then the message's lines on screen.
    const engine::TextAsset* lines = nullptr;
    // The step of the script: its place in the table of steps.
    int state = 0;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    // Past its first step: the level is over and the story has the ship.
    bool Begun() const { return state != 0; }

    // Radians of the direction from the second object towards the first.
    static float _GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2);

private:
    // How a step's work of the frame ends: still at it, over, or over with the next step
    // left out too (and its line unsaid).
    enum class StepEnd { Waiting, Done, SkipNext };
    struct Step;
    static const Step kSteps[];

    void _Script();
    bool _LevelIsOver() const;
    bool _MessageGone() const;
    StepEnd _ShieldOff();
    StepEnd _FadeControls();
    StepEnd _Celebrate();
    StepEnd _StartSpeechPause();
    StepEnd _SpeechPause();
    StepEnd _FirstAlarm();
    StepEnd _Alarm();
    StepEnd _AlarmAndRoar();
    StepEnd _BossDescends();
    StepEnd _ShipDown();
    StepEnd _BossRetreats();
    StepEnd _MothershipAppears();
    StepEnd _PilotReached();
    StepEnd _PilotFaded();
    StepEnd _MothershipClimbs();
    StepEnd _ShipHandedBack();
    // Follows the pilot from above; the gap left, or nothing while no pilot exists.
    bool _TrackPilot(float& gap);
    void _Fire();
    static bool _LevelIsFinished();

    // Reads `lines` into _lines, telling once of each name the table asks for that it lacks.
    void _ReadLines();
    // The centre message named in `lines`, skipped without a messenger or without the line.
    void _Say(engine::Color color, const char* name);
    bool _MessageShowing() const;
    void _Activate(const engine::Ref<engine::SceneObject>& figure, bool on);
    // One log line for a collaborator the scene lacks, naming the field and what is left out.
    void _Missing(const char* cause);

    engine::Vec3 _bossStart;
    engine::Vec3 _bossStop;
    engine::Vec3 _mothershipStart;
    float _timer = 0;
    std::vector<std::pair<std::string, std::string>> _lines;
    bool _linesRead = false;
};
