// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/game_sprite.h"
#include "core/object_pooler.h"
#include "core/ship_state.h"
#include "core/single_instance.h"
#include "engine/anim/animator.h"
#include "core/sound.h"
#include "core/sound_variation.h"
#include "engine/math/bounds.h"
#include "engine/scene/fields.h"
#include "engine/math/color.h"
#include "engine/ui/interface_text.h"
#include "player/healthbar.h"

// The player's ship: flight under the controls, the intro coast, the outro and drift modes
// of the final sequence, the wrap-around, exhaust and muzzle glows; the automatic guns and the
// timed weapons; damage, the shield, pickups, pilots rescued, the nuke and the score.
class Player : public Kite::GameSprite, public Kite::ShipState {
public:
    enum class WeaponType { None = 0, Cannons = 1, Laser = 2, Phaser = 3, Shield = 4 };

    static constexpr float SPEED = 0.1275f;
    static constexpr float DRAG = 0.9875f;
    // Braking keeps this much of the speed each frame.
    static constexpr float BRAKE = 0.95f;
    static constexpr float ROTATION_SPEED = 250;
    static constexpr int BULLET_SPEED = 15;
    static constexpr int PHASER_SPEED = 14;

    static constexpr Kite::SingleInstance<Player, "Player.instance"> instance{};
    static void Describe(engine::ComponentType& type) {
        Kite::PublishWhileAlive<Player, instance, Kite::GameSprite::ship, Kite::ShipState::current>(type);
    }
    // Who flies the ship: the player, the ending's outro, or nobody (the ending's drift). The
    // dump shows it as its number.
    enum class Mode { UserControl = 0, Outro = 1, Drift = 2 };
    static Mode& state(engine::World& world) { return Kite::WorldRecord<Mode, "Player.state">::In(world); }

    bool debugKeys = false;
    WeaponType weaponType = WeaponType::None;
    float weaponTimer = 0;
    Kite::Sound deactivateSound;
    int bulletsStructuralIntegrity = 1;
    float bulletsDelay = 0.09f;
    float bulletsTimer = 0;
    int phaserStructuralIntegrity = 2;
    float phaserDelay = 0.12f;
    float phaserTimer = 0;
    float laserDelay = 0.14f;
    float laserTimer = 0;
    engine::Ref<engine::SceneObject> laser;
    Kite::Sound explosionSound;
    Kite::Sound bonusSound;
    Kite::Sound bulletSound;
    Kite::Sound phaserSound;
    Kite::Sound laserSound;
    Kite::Sound nukeSound;
    Kite::ObjectPooler engine;
    engine::Ref<engine::SceneObject> pilot;
    // What last took integrity from the ship (its template's name), so a lost level says what
    // killed it; empty until something hurts it.
    std::string lastHarm;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

    void Reset();
    void Disable();
    void TurnOffAllShield();
    // The score, health and weapon displays show the ship as it is now. The after-update work
    // does it every frame; a lost ship, which has none, once more at its end.
    void UpdateDisplays();

    void OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) override;
    void UpdateScoreSystem(Kite::GameBehaviour* opponent, Kite::GameBehaviour* scoreCollector) override;
    void OnKilled(Kite::GameBehaviour* gameSprite) override;

    float WeaponTimeLeft() const override { return weaponTimer; }
    void SetDeactivateSound(const Kite::Sound& sound) override;
    void NoteHarm(std::string_view kind) override;

    // The ship's facing: its local x axis in the world.
    engine::Vec3 Facing() const;
    // Where the arena's wrap at the screen's edges puts the ship's centre.
    engine::Vec3 Wrapped(engine::Vec3 position) const;

private:
    void _UserMode();
    void _OutroMode();
    void _DriftMode();
    void _Borders();
    void _UpdateEngine();
    void _UpdateGlow(engine::SpriteRenderer* renderer);
    void _NukeRequest();
    void _DebugKeys();
    void _Rotate(float degrees);
    engine::SpriteRenderer* _InitChild(const std::string& name);
    static float _Angle(engine::Vec3 from, engine::Vec3 to);

    void _UpdateWeapons();
    void _UpdateWeaponTimer();
    void _FireBullets(WeaponType type);
    engine::SceneObject* _FireBullet(float distance, float angle, int structuralIntegrity);
    void _FirePhaser();
    void _FireLaser();
    Kite::GameBehaviour* _GetClosest();
    void _SetGlow(engine::SceneObject* object, engine::SpriteRenderer* renderer, engine::Color color);
    bool _ShieldShowing() const;
    void _Physics(Kite::GameSprite* opponent);
    void _NoteHarm(const Kite::GameBehaviour& opponent);
    void _ScoreMessage(const std::string& message);
    void _Rescue(Kite::GameBehaviour* pilot);
    void _Collect(Kite::GameBehaviour* pickup);
    void _Nuke();
    // The seven collision passes, after every object has moved.
    void _UpdateCollisions();

    WeaponType _weaponType = WeaponType::None;
    engine::Ref<engine::Animator> _shieldAnimator;
    engine::Bounds _screenBounds;
    engine::Vec2 _size;
    float _intro = 0;
    engine::Ref<engine::SpriteRenderer> _shieldRenderer;
    engine::Ref<engine::SpriteRenderer> _glowMainGunRenderer;
    engine::Ref<engine::SpriteRenderer> _glowPhaserRenderer;
    engine::Ref<engine::SpriteRenderer> _glowLeftCannonRenderer;
    engine::Ref<engine::SpriteRenderer> _glowRightCannonRenderer;
    int _engineAngle = 40;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Healthbar> _healthBar;
    engine::Ref<Healthbar> _weaponsBar;
    engine::Ref<engine::InterfaceText> _scoreboard;
    // The score the scoreboard shows, so the text is only made anew when it changes.
    int _shownScore = -1;
    Kite::SoundVariation _bulletVariation;
    // A collected pickup's name, lower-cased and as shown: room made at creation, so that
    // collecting one allocates nothing.
    std::string _pickupKind, _pickupShown;
};

template <>
struct engine::EnumRange<Player::WeaponType> {
    static constexpr int low = static_cast<int>(Player::WeaponType::None);
    static constexpr int high = static_cast<int>(Player::WeaponType::Shield);
};
