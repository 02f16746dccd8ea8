// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>

#include "core/camera_helpers.h"
#include "effects/particle_2d.h"
#include "engine/platform/input.h"
#include "engine/scene/world.h"
#include "player/joystick.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "engine/math/angle.h"

using engine::Key;

namespace {
// The joystick acts only beyond half its range from the centre.
constexpr float JOYSTICK_THRESHOLD = 0.5f;
// The outro pushes at a quarter of the normal thrust, turning towards a point below the centre
// at a hundredth of the turning speed per second.
constexpr float OUTRO_THRUST = 0.25f;
constexpr engine::Vec3 OUTRO_TARGET{0, -2.5f, 0};
constexpr float OUTRO_TURN = 0.01f;
// Exhaust puffs: how far behind the centre they start, their life, size and colour ranges.
constexpr float EXHAUST_DISTANCE = 0.38f;
constexpr float EXHAUST_TTL_MIN = 0.2f, EXHAUST_TTL_MAX = 0.4f;
constexpr float EXHAUST_SIZE_MIN = 0.15f, EXHAUST_SIZE_MAX = 0.2f;
constexpr float EXHAUST_RED_MIN = 0.85f, EXHAUST_GREEN_MIN = 0.75f, EXHAUST_GREEN_MAX = 0.85f;
constexpr float EXHAUST_BLUE_MIN = 0.25f, EXHAUST_BLUE_MAX = 0.5f;
}  // namespace

// The nose lies along the sprite's local +x, so a ship turned 90 degrees about z faces (0, 1, 0).
engine::Vec3 Player::Facing() const { return object().rotation().Rotate({1, 0, 0}); }

// Adds a turn about the ship's own z axis; the left controls pass positive degrees, the right ones
// negative.
void Player::_Rotate(float degrees) {
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(degrees));
}

// One frame under the player's control: input alters the speed and heading, then the ship moves,
// wraps, slows and fires. Joystick, keys and screen buttons are read one after another and add up.
// During the intro, input is ignored and the ship coasts on its speed.
void Player::_UserMode() {
    const engine::Input& input = world().input();
    float dt = world().clock().frameSeconds;
    bool thrusting = false;
    if (_intro <= 0) {
        if (Joystick* joystick = Joystick::instance(world())) {
            engine::Vec2 d = joystick->direction;
            float range = joystick->range;
            // Turning is proportional to the stick: with a range of 100, a deflection of 75 turns
            // at three quarters of ROTATION_SPEED, while 50 or less is ignored. The range must not
            // be zero.
            float t = d.x * (ROTATION_SPEED / range);
            float threshold = JOYSTICK_THRESHOLD * range;
            if (d.x < -threshold || d.x > threshold) _Rotate(-t * dt);
            if (d.y < -threshold) speed *= BRAKE;
            if (d.y > threshold) {
                // Thrust is proportional too: 80 out of 100 adds 0.8 of SPEED along the nose.
                speed += Facing() * (d.y * (SPEED / range));
                thrusting = true;
            }
        }
        if (input.Held(Key::Left) || input.Held(Key::A) || PlayerControls::left(world()))
            _Rotate(ROTATION_SPEED * dt);
        // Tested separately from left, so holding both directions cancels out.
        if (input.Held(Key::Right) || input.Held(Key::D) || PlayerControls::right(world()))
            _Rotate(-ROTATION_SPEED * dt);
        if (input.Held(Key::Down) || input.Held(Key::S)) speed *= BRAKE;
        if (input.Held(Key::Up) || input.Held(Key::W) || PlayerControls::throttle(world())) {
            speed += Facing() * SPEED;
            thrusting = true;
        }
        // _NukeRequest clears the screen button's flag itself, so one tap does not ask again on
        // the next frame.
        if (input.Pressed(Key::Space) || input.Pressed(Key::Z) || PlayerControls::nuke(world())) _NukeRequest();
    }
    object().SetPosition(object().position() + speed * dt);
    // Wrapping waits until the intro is over, so a ship flying in from beyond the edge is not
    // thrown to the opposite side.
    if (_intro > 0) _intro -= dt;
    else _Borders();
    speed *= DRAG;
    // The weapon acts before its timer is counted down, so it still works in the frame in which
    // its time runs out.
    _UpdateWeapons();
    _UpdateWeaponTimer();
    // A single flag covers stick, keys and button, so using several at once still asks for one
    // puff a frame.
    if (thrusting) _UpdateEngine();
    if (debugKeys) _DebugKeys();
}

// Flies the ship without input or weapons: constant gentle thrust, with the nose easing towards
// OUTRO_TARGET.
void Player::_OutroMode() {
    float dt = world().clock().frameSeconds;
    speed += Facing() * (SPEED * OUTRO_THRUST);
    float a = _Angle(object().position(), OUTRO_TARGET);
    engine::Vec3 euler = object().angles();
    // Keeps the x and y angles and replaces only the heading.
    engine::Quat target = engine::Quat::FromAngles({euler.x, euler.y, a});
    // The share of the remaining turn made this frame. A turning speed of 200 and a frame of 0.02
    // seconds would give 0.04; the clamp keeps a long frame from turning past the target.
    float k = std::clamp(dt * ROTATION_SPEED * OUTRO_TURN, 0.0f, 1.0f);
    object().SetRotation(engine::Quat::Lerp(object().rotation(), target, k));
    object().SetPosition(object().position() + speed * dt);
    _Borders();
    speed *= DRAG;
    _UpdateEngine();
}

// The ship coasts: no input, thrust, weapons or exhaust, just movement, wrapping and drag.
void Player::_DriftMode() {
    object().SetPosition(object().position() + speed * world().clock().frameSeconds);
    _Borders();
    speed *= DRAG;
}

float Player::_Angle(engine::Vec3 from, engine::Vec3 to) { return Bearing(from, to); }

engine::Vec3 Player::Wrapped(engine::Vec3 position) const {
    return Kite::CameraHelpers::Wrap(position, _screenBounds, _size);
}

void Player::_Borders() { object().SetPosition(Wrapped(object().position())); }

// Sets up one pooled puff behind the ship. When the pool has none free, the frame simply goes
// without.
void Player::_UpdateEngine() {
    engine::SceneObject* puff = engine.GetAvailableObject();
    if (!puff) return;
    puff->SetSurvivesLoads(true);
    auto* particle = puff->Get<Kite::Particle2D>();
    if (!particle) return;
    // Adding 180 puts the puff behind the nose, and the sign flip below alternates the sides: an
    // angle of 20 gives 200, then 160.
    SetAroundZ(puff, EXHAUST_DISTANCE, static_cast<float>(_engineAngle + 180));
    _engineAngle = -_engineAngle;
    engine::Random& random = world().random();
    particle->ttl = random.RealBetween(EXHAUST_TTL_MIN, EXHAUST_TTL_MAX);
    float s = random.RealBetween(EXHAUST_SIZE_MIN, EXHAUST_SIZE_MAX);
    particle->startScale = {0, 0, 0};
    particle->targetScale = {s, s, 0};
    float r = random.RealBetween(EXHAUST_RED_MIN, 1), g = random.RealBetween(EXHAUST_GREEN_MIN, EXHAUST_GREEN_MAX),
          b = random.RealBetween(EXHAUST_BLUE_MIN, EXHAUST_BLUE_MAX);
    particle->startColor = {r, g, b, 1};
    particle->targetColor = {0, 0, 0, 1};
    engine::Vec3 facing = Facing();
    // The puff drifts backwards at one unit per second relative to the ship: from a resting ship
    // facing right it moves at (-1, 0, 0).
    particle->speed = speed - engine::Vec3{facing.x, facing.y, 0};
    // Switched on last, once its place, life, size, colours and speed are set.
    puff->SetActivated(true);
}

