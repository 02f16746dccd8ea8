// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "core/game_sprite.h"
#include "core/instance_list.h"
#include "core/sound.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// A rock that drifts, spins, pulses its glow and wraps; rocks break one another on contact,
// and a broken rock bursts into debris and sets free the surprise it carries (a pickup, or an
// alien riding dormant inside). Its body is its own sprite; its glow is the first child's.
class Asteroid : public Kite::GameSprite {
public:
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "Asteroid.asteroids"> asteroids{};

    float delay = 0;
    float collisionDelay = 1;
    std::vector<engine::Ref<engine::SceneObject>> debris;
    engine::Vec2 glowRange{0, 1};
    float minSpeed = 0.5f;
    float maxSpeed = 2;
    int maxRotationSpeed = 3;
    engine::Ref<engine::SceneObject> surprise;
    Kite::Sound explosionSound;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Asteroid, asteroids>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Every rock goes, quietly: no burst, no debris, no surprise set free.
    static void DestroyAll(engine::World& world);
    // Flies off as a piece of debris, `a` degrees being its share of the fan.
    void Breakup(float a);
    void OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) override;
    void OnKilled(Kite::GameBehaviour* opponent) override;

private:
    void _Aim();
    void _Spin();
    void _AddSurprise();
    bool _MayCarry() const;
    void _ReleaseSurprise();
    void _Animate();
    void _Move();
    void _Glow();
    void _Kill(Kite::GameBehaviour* opponent, bool score);
    void _BreakIntoDebris();

    engine::Bounds _screenBounds;
    engine::Vec2 _size;
    float _glowSpeed = 2.5f;
    float _rotation = 0;
    engine::Ref<engine::SceneObject> _surprise;
    engine::Ref<engine::SpriteRenderer> _glow;
    // Two hits in one frame (a bullet, then the ship's pass) break a rock once.
    bool _broken = false;
};
