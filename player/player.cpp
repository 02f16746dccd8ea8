#include "player/player.h"

#include "core/camera_helpers.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"
#include "flow/game.h"
#include "player/player_controls.h"

STARWRAP_COMPONENT(Player);

Kite::SingleInstance<Player> Player::instance{"Player.instance"};
int Player::state = 0;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "Player.state", [] { Player::state = 0; }, [] { return nlohmann::json(Player::state); });
}

void Player::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("debugKeys", debugKeys)("weaponType", weaponType)("weaponTimer", weaponTimer);
    f("deactivateSound", deactivateSound)("deactivateSoundPitch", deactivateSoundPitch)(
        "deactivateSoundVolume", deactivateSoundVolume);
    f("bulletsStructuralIntegrity", bulletsStructuralIntegrity)("bulletsDelay", bulletsDelay)(
        "bulletsTimer", bulletsTimer);
    f("phaserStructuralIntegrity", phaserStructuralIntegrity)("phaserDelay", phaserDelay)("phaserTimer", phaserTimer);
    f("laserDelay", laserDelay)("laserTimer", laserTimer)("laser", laser);
    f("explosionSound", explosionSound)("explosionSoundPitch", explosionSoundPitch)(
        "explosionSoundVolume", explosionSoundVolume);
    f("bonusSound", bonusSound)("bonusSoundPitch", bonusSoundPitch)("bonusSoundVolume", bonusSoundVolume);
    f("bulletSound", bulletSound)("bulletSoundPitch", bulletSoundPitch)("bulletSoundVolume", bulletSoundVolume);
    f("phaserSound", phaserSound)("phaserSoundPitch", phaserSoundPitch)("phaserSoundVolume", phaserSoundVolume);
    f("laserSound", laserSound)("laserSoundPitch", laserSoundPitch)("laserSoundVolume", laserSoundVolume);
    f("nukeSound", nukeSound)("nukeSoundPitch", nukeSoundPitch)("nukeSoundVolume", nukeSoundVolume);
    f("engine", engine)("pilot", pilot);
}

void Player::OnCreate() {
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::main());
    if (engine::SpriteRenderer* renderer = GetSpriteRenderer()) {
        engine::Vec3 extent = renderer->bounds().size;
        _size = {extent.x, extent.y};
    }
    if (engine::SceneObject* shield = object().Find("Shield")) _shieldAnimator = shield->Get<engine::Animator>();
    _shieldRenderer = _InitChild("Shield");
    _glowMainGunRenderer = _InitChild("Glow Main Gun");
    _glowPhaserRenderer = _InitChild("Glow Phaser");
    _glowLeftCannonRenderer = _InitChild("Glow Left Cannon");
    _glowRightCannonRenderer = _InitChild("Glow Right Cannon");
    instance.Publish(this);
}

void Player::OnDestroyed() {
    engine.Clear();
    instance.Withdraw(this);
}

engine::SpriteRenderer* Player::_InitChild(const std::string& name) {
    engine::SceneObject* child = object().Find(name);
    engine::SpriteRenderer* renderer = child ? child->Get<engine::SpriteRenderer>() : nullptr;
    if (renderer) renderer->SetEnabled(false);
    return renderer;
}

void Player::Reset() {
    speed = {0, 2, 0};
    object().SetPosition({0, -5, 0});
    object().SetRelativeAngles({0, 0, 90});
    weaponType = WeaponType::None;
    bulletsTimer = 3;
    _intro = 1.5f;
    state = 0;
    if (PlayerControls* controls = PlayerControls::instance) controls->OnShipReset(Game::allowOnScreenControls);
}

void Player::Disable() { object().SetActivated(false); }

void Player::TurnOffAllShield() {
    if (_shieldRenderer) _shieldRenderer->SetEnabled(false);
    weaponTimer = 0;
}

void Player::OnFrame() {
    if (!_animator) _animator = object().Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!paused);
    if (_shieldAnimator) _shieldAnimator->SetEnabled(!paused);
    if (paused) return;
    switch (state) {
        case 0: _UserMode(); break;
        case 1: _OutroMode(); break;
        case 2: _DriftMode(); break;
        default: break;
    }
    _UpdateGlow(_glowMainGunRenderer.get());
    _UpdateGlow(_glowPhaserRenderer.get());
    _UpdateGlow(_glowLeftCannonRenderer.get());
    _UpdateGlow(_glowRightCannonRenderer.get());
}

void Player::OnAfterFrame() { _UpdateDisplays(); }
