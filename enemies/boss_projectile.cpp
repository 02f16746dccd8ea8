// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/boss_projectile.h"

#include <algorithm>

#include "core/camera_helpers.h"
#include "effects/emitter_2d.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Flies a boss's launch in a straight line while it spins and grows, and removes it in one of two
// ways. Leaving the screen destroys it silently from OnFrame; a hit or BurstAll goes through
// OnKilled, which adds an explosion and sound. The velocity comes from the boss, which sets it
// right after making the copy.
STARWRAP_COMPONENT(BossProjectile);

namespace {
// Units of scale gained a second while growing.
constexpr float GROWTH = 5;
constexpr float EXPLOSION_SIZE = 1.5f;
}  // namespace

void BossProjectile::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("size", size)("rotation", rotation);
    explosionSound.Visit(f, "explosionSound");
}

void BossProjectile::OnCreate() {
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    _size = Kite::CameraHelpers::WorldSize(GetSpriteRenderer());
    // Only width and height shrink to zero; _Grow leaves the z scale alone too.
    object().SetRelativeScale({0, 0, object().relativeScale().z});
}

void BossProjectile::OnFrame() {
    if (paused(world())) return;
    float seconds = world().clock().frameSeconds;
    object().SetPosition(object().position() + speed * seconds);
    object().SetRelativeRotation(object().relativeRotation() * engine::Quat::FromAngles(rotation * seconds));
    _Grow(seconds);
    if (_OffScreen()) world().Destroy(&object());
}

void BossProjectile::_Grow(float seconds) {
    engine::Vec3 scale = object().relativeScale();
    // Never a frame beyond full size.
    float grown = scale.x < size ? std::min(scale.x + GROWTH * seconds, size) : size;
    // At full size 1, growth from zero takes 0.2 s; a scale of 0.95 plus a 0.02 s step of 0.1
    // stops at 1.
    object().SetRelativeScale({grown, grown, scale.z});
}

bool BossProjectile::_OffScreen() const {
    engine::Vec3 p = object().position();
    engine::Vec3 screen = _screenBounds.size;
    float halfWidth = screen.x / 2, halfHeight = screen.y / 2, w = _size.x / 2, h = _size.y / 2;
    // The edges lie half a view either side of the world origin. In a view 20 wide, a projectile 2
    // wide goes once its centre passes 11 or -11.
    return p.x - w > halfWidth || p.x + w < -halfWidth || p.y - h > halfHeight || p.y + h < -halfHeight;
}

void BossProjectile::BurstAll(engine::World& world) {
    const Kite::Members<Kite::GameBehaviour>& all = bossProjectiles(world);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->object().activeInScene()) all[i]->OnKilled(nullptr);
}

void BossProjectile::OnKilled(Kite::GameBehaviour*) {
    // Keeps a second hit from exploding the same projectile twice.
    if (_killed) return;
    _killed = true;
    engine::SpriteRenderer* sprite = GetSpriteRenderer();
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, sprite ? sprite->drawOrder : 0);
    explosionSound.Play(world());
    world().Destroy(&object());
}
