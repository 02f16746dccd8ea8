// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player.h"

#include "core/camera_helpers.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "core/level_state.h"
#include "enemies/pickup.h"
#include "player/player_controls.h"

// Prepares the ship, puts it at its start for a level and runs its frame. OnCreate caches the
// screen bounds, the ship's size and the renderers of its child sprites, which may be null
// afterwards. OnFrame flies the ship by the mode kept in the world, then updates the glows.
// Collisions and displays follow in OnAfterFrame.
STARWRAP_COMPONENT(Player);

namespace {
// Every level starts with the ship coasting up from below the centre, nose up, its guns
// holding fire for a while.
constexpr engine::Vec3 START_SPEED{0, 2, 0};
constexpr engine::Vec3 START_POSITION{0, -5, 0};
// The ship faces along its local x axis, so a quarter turn points the nose up.
constexpr float START_HEADING = 90;
constexpr float HOLD_FIRE = 3;
constexpr float INTRO = 1.5f;
}

// The base call visits the fields of GameSprite; without it they would be left out.
void Player::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("debugKeys", debugKeys).Runtime("weaponType", weaponType).Runtime("weaponTimer", weaponTimer);
    deactivateSound.Visit(f, "deactivateSound");
    f("bulletsStructuralIntegrity", bulletsStructuralIntegrity)("bulletsDelay", bulletsDelay)
        .Runtime("bulletsTimer", bulletsTimer);
    f("phaserStructuralIntegrity", phaserStructuralIntegrity)("phaserDelay", phaserDelay)
        .Runtime("phaserTimer", phaserTimer);
    f("laserDelay", laserDelay)("laser", laser).Runtime("laserTimer", laserTimer);
    explosionSound.Visit(f, "explosionSound");
    bonusSound.Visit(f, "bonusSound");
    bulletSound.Visit(f, "bulletSound");
    phaserSound.Visit(f, "phaserSound");
    laserSound.Visit(f, "laserSound");
    nukeSound.Visit(f, "nukeSound");
    f("engine", engine)("pilot", pilot).Runtime("lastHarm", lastHarm);
}

void Player::OnCreate() {
    // A name longer than this still fits, but the string would then allocate during play.
    constexpr size_t kPickupNameRoom = 64;
    _pickupKind.reserve(kPickupNameRoom), _pickupShown.reserve(kPickupNameRoom), lastHarm.reserve(kPickupNameRoom);
    // The exhaust's pool is filled when the engine first fires, in play: its list is not.
    engine.ReserveRoom();
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
    if (engine::SceneObject* shield = object().Find("Shield")) _shieldAnimator = shield->Get<engine::Animator>();
    _shieldRenderer = _InitChild("Shield");
    if (!_shieldRenderer)
        engine::Log::Warning(object().Path() + ": the ship has no child \"Shield\" with a SpriteRenderer, so "
                             "nothing can hurt it");
    _glowMainGunRenderer = _InitChild("Glow Main Gun");
    _glowPhaserRenderer = _InitChild("Glow Phaser");
    _glowLeftCannonRenderer = _InitChild("Glow Left Cannon");
    _glowRightCannonRenderer = _InitChild("Glow Right Cannon");
}

void Player::OnDestroyed() {
    engine.Clear();
}

// Finds a child's renderer and switches it off, so the shield and the glows start hidden. Returns
// null if the child or its renderer is missing, and users of the result must allow for that.
engine::SpriteRenderer* Player::_InitChild(const std::string& name) {
    engine::SceneObject* child = object().Find(name);
    engine::SpriteRenderer* renderer = child ? child->Get<engine::SpriteRenderer>() : nullptr;
    if (renderer) renderer->SetEnabled(false);
    return renderer;
}

// Leaves weaponTimer and the shield's renderer alone; TurnOffAllShield is the method that clears
// those.
void Player::Reset() {
    speed = START_SPEED;
    object().SetPosition(START_POSITION);
    object().SetRelativeAngles({0, 0, START_HEADING});
    weaponType = WeaponType::None;
    bulletsTimer = HOLD_FIRE;
    _intro = INTRO;
    // The mode belongs to the world and not to the ship, so an outro or drift left in the same
    // world would carry on without this.
    state(world()) = Mode::UserControl;
    if (PlayerControls* controls = PlayerControls::instance(world()))
        controls->OnShipReset(Kite::LevelState::allowOnScreenControls(world()));
    Pickup::ResetUI(world(), Pickup::WEAPON_ICON);
}

void Player::Disable() { object().SetActivated(false); }

// weaponTimer is one field for the whole ship, so the time left on another weapon ends here too,
// and WeaponTimeLeft then reports 0.
void Player::TurnOffAllShield() {
    if (_shieldRenderer) _shieldRenderer->SetEnabled(false);
    weaponTimer = 0;
    Pickup::ResetUI(world(), Pickup::WEAPON_ICON);
}

void Player::OnFrame() {
    // Tried again each frame while null, so an animator added after creation is still picked up.
    if (!_animator) _animator = object().Get<engine::Animator>();
    // Both animators are set before the return for a pause; after it, they would keep playing
    // while the game stands still.
    if (_animator) _animator->SetEnabled(!paused(world()));
    if (_shieldAnimator) _shieldAnimator->SetEnabled(!paused(world()));
    if (paused(world())) return;
    switch (state(world())) {
        case Mode::UserControl: _UserMode(); break;
        case Mode::Outro: _OutroMode(); break;
        case Mode::Drift: _DriftMode(); break;
    }
    // Outside the switch, so the glows are updated in the outro and drift modes too. A missing
    // glow child arrives as null.
    _UpdateGlow(_glowMainGunRenderer.get());
    _UpdateGlow(_glowPhaserRenderer.get());
    _UpdateGlow(_glowLeftCannonRenderer.get());
    _UpdateGlow(_glowRightCannonRenderer.get());
}

// Collisions can change what the displays show, so they go first; the other way round the displays
// would lag a frame behind.
void Player::OnAfterFrame() {
    _UpdateCollisions();
    UpdateDisplays();
}

// The weapon keys are tested in turn and the last one held wins: L and S together give the shield.
// They set the type only, not weaponTimer. G and N use Pressed, so holding them does not repeat
// the action each frame.
void Player::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(engine::Key::L)) weaponType = WeaponType::Laser;
    if (input.Held(engine::Key::H)) weaponType = WeaponType::Phaser;
    if (input.Held(engine::Key::C)) weaponType = WeaponType::Cannons;
    if (input.Held(engine::Key::S)) weaponType = WeaponType::Shield;
    if (input.Pressed(engine::Key::G)) OnKilled(nullptr);
    if (input.Pressed(engine::Key::N)) _Nuke();
}

