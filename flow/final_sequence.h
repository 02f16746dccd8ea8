// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "core/sound.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/font_family.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// The scripted ending of the last level, one numbered step at a time while the game is not
// paused: the controls fade, confetti and congratulations, then the alarm, the boss coming
// down with its threat, the order to eject, the ship shot down, its pilot drawn up into the
// beam of a friendly mothership, "To be continued...", and the game-over panel. While it
// exists the level never ends the ordinary way.
class FinalSequence : public engine::Component {
public:
    static Kite::SingleInstance<FinalSequence> instance;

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
    // The step of the script, 0 to 16.
    int state = 0;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override { instance.Withdraw(this); }

    // Radians of the direction from the second object towards the first.
    static float _GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2);

private:
    void _Script();
    // This frame's work of the current step; true when the step is over and its closing
    // actions are done.
    bool _Step();
    bool _FadeControls();
    void _Celebrate();
    bool _BossDescends();
    bool _ShipDown();
    bool _BossRetreats();
    bool _PilotReached();
    bool _PilotFaded();
    // Follows the pilot from above; the gap left, or nothing while no pilot exists.
    bool _TrackPilot(float& gap);
    void _Fire();
    static bool _LevelIsFinished();

    // The centre message, skipped without a messenger.
    void _Say(engine::Color color, const char* text);
    bool _MessageShowing() const;
    void _Activate(const engine::Ref<engine::SceneObject>& figure, bool on);
    // One log line for a collaborator the scene lacks, naming the field and what is left out.
    void _Missing(const char* cause);

    engine::Vec3 _bossStart;
    engine::Vec3 _bossStop;
    engine::Vec3 _mothershipStart;
    float _timer = 0;
};
