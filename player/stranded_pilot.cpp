// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stranded_pilot.h"

#include <cmath>

#include "core/camera_helpers.h"
#include "core/game_sprite.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Drifts a pilot across the screen once a delay has passed, spinning it and pulsing its marker.
// OnFrame drives both steps, using the bounds and size stored by OnCreate. Crossing a screen edge
// brings the pilot back on the other side and has _Aim choose a new course and spin.
STARWRAP_COMPONENT(StrandedPilot);

namespace {
// One swell of the marker: its scale grows from the smallest to the largest as it fades out.
constexpr float PULSE_SECONDS = 1.2f;
constexpr float PULSE_SMALLEST = 0.6f;
constexpr float PULSE_LARGEST = 1.2f;
}  // namespace

void StrandedPilot::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f("delay", delay)("minSpeed", minSpeed)("maxSpeed", maxSpeed)("maxRotationSpeed", maxRotationSpeed)
        .Runtime("_rotation", _rotation)
        .Runtime("_speed", _speed)
        .Runtime("_pulse", _pulse);
}

void StrandedPilot::OnCreate() {
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
    if (engine::SceneObject* marker = object().Find("Marker")) _marker = marker->Get<engine::SpriteRenderer>();
}

void StrandedPilot::OnKilled(Kite::GameBehaviour*) { world().Destroy(&object()); }

// Heads for where the ship is now, without following it later; with no ship the pilot drifts
// right.
void StrandedPilot::_Aim() {
    const Kite::GameSprite* ship = Kite::GameSprite::ship(world());
    float theta = ship ? GetAngle(&ship->object(), &object()) : 0;
    engine::Random& random = world().random();
    // The upper bound is excluded: speeds from 1 to 4 give 1, 2 or 3.
    float drift = static_cast<float>(random.WholeBetween(minSpeed, maxSpeed));
    _speed = engine::Vec3{std::cos(theta), std::sin(theta), 0} * drift;
    // A whole number from {-1, 0}: either sense as often.
    float sign = random.WholeBetween(-1, 1) == -1 ? -1.0f : 1.0f;
    _rotation = sign * static_cast<float>(random.WholeBetween(1, maxRotationSpeed));
}

// The animator is updated ahead of the delay test, so it follows the pause even while the pilot is
// still waiting.
void StrandedPilot::OnFrame() {
    if (!_animator) _animator = object().Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!paused(world()));
    if (!_DelayOver(delay)) return;
    _Animate();
    _Pulse();
}

void StrandedPilot::_Pulse() {
    engine::SpriteRenderer* marker = _marker.get();
    if (!marker) return;
    if (!marker->enabled()) marker->SetEnabled(true);
    // Keeps only the fraction, so the swell carries on smoothly: from 0.95, a frame of 0.12
    // seconds adds 0.1 and leaves 0.05.
    _pulse = std::fmod(_pulse + world().clock().frameSeconds / PULSE_SECONDS, 1.0f);
    // Halfway through, the scale is 0.9 and the alpha below is 0.75.
    float size = PULSE_SMALLEST + (PULSE_LARGEST - PULSE_SMALLEST) * _pulse;
    marker->object().SetRelativeScale({size, size, 1});
    // Bright for most of the swell, gone by its end.
    marker->color.a = 1 - _pulse * _pulse;
}

void StrandedPilot::_Animate() {
    engine::Vec3 p = object().position() + _speed * world().clock().frameSeconds;
    object().SetPosition(p);
    // Each edge crossed re-aims from where the pilot comes back; a corner re-aims twice.
    engine::Vec3 wrapped = Kite::CameraHelpers::Wrap(p, _screenBounds, _size);
    // The exact comparison relies on Wrap returning a coordinate unchanged when it crosses no
    // edge.
    if (wrapped.x != p.x) {
        p.x = wrapped.x;
        // The position is set before _Aim, which measures the angle to the ship from where the
        // object now stands.
        object().SetPosition(p);
        _Aim();
    }
    if (wrapped.y != p.y) {
        p.y = wrapped.y;
        object().SetPosition(p);
        _Aim();
    }
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::AboutZ(_rotation));
}
