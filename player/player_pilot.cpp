// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_pilot.h"

#include <algorithm>

#include "core/camera_helpers.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(PlayerPilot);

namespace {
constexpr float EJECT_SPEED = 6;
// Per frame: the push along the nose and the share of the speed kept, which balance at
// 0.025 / (1 - 0.99) = 2.5 units per second.
constexpr float THRUST = 0.025f;
constexpr float DAMPING = 0.99f;
// Where the rescue ship picks the pilot up, and how fast the nose closes on it (per second).
constexpr engine::Vec3 PICK_UP_POINT{0, -3, 0};
constexpr float TURN_RATE = 6;
}  // namespace

void PlayerPilot::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    f.Runtime("_speed", _speed);
}

void PlayerPilot::OnCreate() {
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
    _speed = engine::Vec3{1, 0, 0} * EJECT_SPEED;
}

void PlayerPilot::OnFrame() {
    if (!_animator) _animator = object().Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!paused(world()));
    engine::Renderer* renderer = GetRenderer();
    if (!renderer || paused(world())) return;
    if (!renderer->enabled()) renderer->SetEnabled(true);
    _Animate();
}

float PlayerPilot::_Angle(engine::Vec3 position1, engine::Vec3 position2) { return Bearing(position1, position2); }

void PlayerPilot::_Animate() {
    engine::SceneObject& self = object();
    float dt = world().clock().frameSeconds;
    _speed += self.rotation().Rotate({1, 0, 0}) * THRUST;
    engine::Vec3 euler = self.angles();
    engine::Quat wanted = engine::Quat::FromAngles({euler.x, euler.y, _Angle(self.position(), PICK_UP_POINT)});
    self.SetRotation(engine::Quat::Lerp(self.rotation(), wanted, std::clamp(TURN_RATE * dt, 0.0f, 1.0f)));
    self.SetPosition(Kite::CameraHelpers::Wrap(self.position() + _speed * dt, _screenBounds, _size));
    _speed *= DAMPING;
}
