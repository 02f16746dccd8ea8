#include <algorithm>
#include <cmath>

#include "effects/camera_shake.h"
#include "effects/particle_2d.h"
#include "engine/platform/input.h"
#include "engine/scene/world.h"
#include "player/joystick.h"
#include "player/player.h"
#include "player/player_controls.h"

using engine::Key;

engine::Vec3 Player::Facing() const { return object().rotation().Rotate({1, 0, 0}); }

void Player::_Rotate(float degrees) {
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(degrees));
}

void Player::_UserMode() {
    const engine::Input& input = world().input();
    float dt = world().clock().frameSeconds;
    bool thrusting = false;
    if (_intro <= 0) {
        if (Joystick* joystick = Joystick::instance) {
            engine::Vec2 d = joystick->direction;
            float range = joystick->range;
            float t = d.x * (ROTATION_SPEED / range);
            if (d.x < -0.5f * range || d.x > 0.5f * range) _Rotate(-t * dt);
            if (d.y < -0.5f * range) speed *= 0.95f;
            if (d.y > 0.5f * range) {
                speed += Facing() * (d.y * (SPEED / range));
                thrusting = true;
            }
        }
        if (input.Held(Key::Left) || input.Held(Key::A) || PlayerControls::left) _Rotate(ROTATION_SPEED * dt);
        if (input.Held(Key::Right) || input.Held(Key::D) || PlayerControls::right) _Rotate(-ROTATION_SPEED * dt);
        if (input.Held(Key::Down) || input.Held(Key::S)) speed *= 0.95f;
        if (input.Held(Key::Up) || input.Held(Key::W) || PlayerControls::throttle) {
            speed += Facing() * SPEED;
            thrusting = true;
        }
        if (input.Pressed(Key::Space) || input.Pressed(Key::Z) || PlayerControls::nuke) _NukeRequest();
    }
    object().SetPosition(object().position() + speed * dt);
    if (_intro > 0) _intro -= dt;
    else _Borders();
    speed *= DRAG;
    _UpdateWeapons();
    _UpdateWeaponTimer();
    if (thrusting) _UpdateEngine();
    if (debugKeys) _DebugKeys();
}

void Player::_NukeRequest() {
    PlayerControls::nuke = false;
    PlayerControls* controls = PlayerControls::instance;
    if (!controls) return;
    int stock = controls->NukeStock();
    if (stock < 1) return;
    _Nuke();
    controls->StoreNukeStock(stock - 1);
    if (Kite::CameraShake* shake = Kite::CameraShake::instance) shake->shakeDuration = 2;
}

void Player::_OutroMode() {
    float dt = world().clock().frameSeconds;
    speed += Facing() * (SPEED * 0.25f);
    float a = _Angle(object().position(), {0, -2.5f, 0});
    engine::Vec3 euler = object().angles();
    engine::Quat target = engine::Quat::Euler({euler.x, euler.y, a});
    float k = std::clamp(dt * ROTATION_SPEED / 100, 0.0f, 1.0f);
    object().SetRotation(engine::Quat::Lerp(object().rotation(), target, k));
    object().SetPosition(object().position() + speed * dt);
    _Borders();
    speed *= DRAG;
    _UpdateEngine();
}

void Player::_DriftMode() {
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
    _Borders();
    speed *= DRAG;
}

float Player::_Angle(engine::Vec3 from, engine::Vec3 to) {
    float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    return a < 0 ? a + 360 : a;
}

void Player::_Borders() {
    float W = _screenBounds.size.x, H = _screenBounds.size.y, w = _size.x, h = _size.y;
    engine::Vec3 p = object().position();
    if (p.x - w / 2 > W / 2) p.x = -w / 2 - W / 2;
    if (p.x + w / 2 < -W / 2) p.x = w / 2 + W / 2;
    if (p.y - h / 2 > H / 2) p.y = -h / 2 - H / 2;
    if (p.y + h / 2 < -H / 2) p.y = h / 2 + H / 2;
    object().SetPosition(p);
}

void Player::_UpdateEngine() {
    engine::SceneObject* puff = engine.GetAvailableObject();
    if (!puff) return;
    puff->SetSurvivesLoads(true);
    auto* particle = puff->Get<Kite::Particle2D>();
    if (!particle) return;
    SetAroundZ(puff, 0.38f, static_cast<float>(_engineAngle + 180));
    _engineAngle = -_engineAngle;
    engine::Random& random = world().random();
    particle->ttl = random.RangeFloat(0.2f, 0.4f);
    float s = random.RangeFloat(0.15f, 0.2f);
    particle->startScale = {0, 0, 0};
    particle->targetScale = {s, s, 0};
    float r = random.RangeFloat(0.85f, 1), g = random.RangeFloat(0.75f, 0.85f), b = random.RangeFloat(0.25f, 0.5f);
    particle->startColor = {r, g, b, 1};
    particle->targetColor = {0, 0, 0, 1};
    engine::Vec3 facing = Facing();
    particle->speed = speed - engine::Vec3{facing.x, facing.y, 0};
    puff->SetActivated(true);
}

void Player::_UpdateGlow(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    float alpha = renderer->color.a - world().clock().frameSeconds * 10;
    if (alpha < 0) {
        renderer->SetEnabled(false);
        alpha = 0;
    }
    renderer->color.a = alpha;
}

void Player::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(Key::L)) weaponType = WeaponType::Laser;
    if (input.Held(Key::H)) weaponType = WeaponType::Phaser;
    if (input.Held(Key::C)) weaponType = WeaponType::Cannons;
    if (input.Held(Key::S)) weaponType = WeaponType::Shield;
    if (input.Pressed(Key::G)) OnKilled(nullptr);
    if (input.Pressed(Key::N)) _Nuke();
}
