// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "core/game_behaviour.h"
#include "core/instance_list.h"
#include "core/sound.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// A level group's boss. It drops in from above, sounds the alarm and sweeps a wide figure whose
// centre line sinks towards the ship, firing its two guns straight down in turn and launching
// growing projectiles at the ship; it sweeps faster and launches more often in later levels.
// The ship and its bullets fight it, the laser wears it down, the phaser aims at it at any
// distance, and the level is not over while one is listed.
class Boss : public Kite::GameBehaviour {
public:
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "Boss.bosses"> bosses{};

    float delay = 0;
    // Phase of the patrol figure, degrees.
    float position = 0;
    bool fire = true;
    float bulletsDelay = 1;
    float bulletsTimer = 0;
    float bulletsSpeed = 3;
    Kite::Sound alarmSound;
    Kite::Sound bulletSound;
    Kite::Sound explosionSound;
    engine::Ref<engine::SceneObject> pickup;
    std::vector<engine::Ref<engine::SceneObject>> projectiles;
    float projectileTimer = 0;
    float projectileSpeed = 3;
    bool projectileRotate = false;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Boss, bosses>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnKilled(Kite::GameBehaviour* opponent) override;
    // The laser wears a boss down five points a strike; the strike that finds it at nothing
    // destroys it.
    void OnHitByLaser(Kite::GameBehaviour* opponent);

private:
    void _Alarm();
    void _Patrol();
    void _Fire();
    void _FireProjectile();
    // The template of a random launch, or null (told once) when the list offers none.
    engine::SceneObject* _PickProjectile();
    void _BulletFlash(engine::SpriteRenderer* renderer);
    void _UpdateGlow(engine::SpriteRenderer* renderer);
    void _Leavepickup();

    engine::Ref<engine::AudioSource> _alarmChannel;
    int _alarmRepeats = 3;
    engine::Ref<engine::SpriteRenderer> _glowRenderer;
    engine::Ref<engine::SpriteRenderer> _glowRenderer1;
    engine::Ref<engine::SpriteRenderer> _glowRenderer2;
    engine::Vec3 _origin;
    engine::Ref<engine::Animator> _animator;
    bool _killed = false;
};
