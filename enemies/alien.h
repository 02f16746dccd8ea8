// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_sprite.h"
#include "core/instance_list.h"
#include "core/sound.h"
#include "effects/particle_2d.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

class AlienBullet;

// An alien ship hunting the player's. Cruising, it pushes itself towards the ship every few
// seconds, drifts with light damping and fires whenever reloaded; directional, it waits,
// turns to a bearing taken on the ship, lunges along it and fires one aimed shot that keeps
// its own velocity. It wraps like the rocks and lies dormant while it rides inside one.
class Alien : public Kite::GameSprite {
public:
    enum class Mode { Cruise = 0, Directional = 1 };

    // Aliens, and the homing missiles that collide as aliens.
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "Alien.aliens"> aliens{};

    float delay = 0;
    Mode mode = Mode::Cruise;
    // Added to the alien's own rotation to compare it with a bearing: the drawn orientation.
    int rotated = 90;
    bool fire = true;
    int reflex = 3;
    int minSpeed = 2;
    int maxSpeed = 4;
    float bulletsDelay = 1;
    float bulletsTimer = 0;
    int bulletsSpeed = 3;
    Kite::Sound bulletSound;
    const engine::AudioClip* explosionSound = nullptr;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Alien, aliens>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    // Every alien and missile goes, quietly: no burst, no sound, no points.
    static void DestroyAll(engine::World& world);
    void OnKilled(Kite::GameBehaviour* opponent) override;

private:
    void _ModeUpdate();
    void _Cruise();
    void _Directional();
    // Turns towards the bearing; facing it, lunges and fires the aimed shot.
    void _Turn();
    void _Rotate(float degrees);
    void _Push(float angle);
    void _Reflex();
    // The mode's own move and damping, before the common move.
    void _Drift();
    bool _Armed();
    void _Fire();
    void _Fire(float angle);
    AlienBullet* _Bullet(const char* pool);
    void _Shoot(AlienBullet& bullet, engine::Vec3 velocity, engine::Color flashStart, engine::Color flashEnd);
    static float _Angle(engine::Vec3 position1, engine::Vec3 position2);
    void _BulletFlash(engine::Color startColor, engine::Color targetColor);

    engine::Ref<Kite::Particle2D> _bulletFlash;
    int _state = 0;
    float _targetRotation = 0;
    float _targetAngle = 0;
    float _movementTimer = 0;
    engine::Ref<engine::Animator> _animator;
    engine::Bounds _screenBounds;
    engine::Vec2 _size;
    bool _killed = false;
};

template <>
struct engine::EnumRange<Alien::Mode> {
    static constexpr int low = static_cast<int>(Alien::Mode::Cruise);
    static constexpr int high = static_cast<int>(Alien::Mode::Directional);
};
