/*
 * Moves, wraps and destroys a drifting sprite that the player's ship can run into. OnCreate fixes
 * the screen bounds and the heading, OnFrame moves the object by them, and OnAfterFrame tests it
 * against the ship. A hit goes through OnCollision to the score system; OnKilled plays the effects
 * and removes the object, with _killed letting that happen once.
 */
#include "app/showcase/arena_target.h"

#include "core/camera_helpers.h"
#include "effects/emitter_2d.h"
#include "effects/text_message.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "player/player.h"

namespace app {

STARWRAP_COMPONENT(ArenaTarget);

void ArenaTarget::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("spin", spin)("randomHeading", randomHeading)("explosionSize", explosionSize);
    explosionSound.Visit(f, "explosionSound");
}

void ArenaTarget::OnCreate() {
    _screenBounds = Kite::CameraHelpers::OrthographicBounds(engine::Camera::Primary(world()));
    // Rotation keeps the length of the authored velocity and changes only its direction.
    if (randomHeading) speed = engine::Quat::AboutZ(world().random().RealBetween(0, 360)).Rotate(speed);
}

void ArenaTarget::OnFrame() {
    if (paused) return;
    float dt = world().clock().frameSeconds;
    engine::SceneObject& o = object();
    engine::Vec3 p = o.position() + speed * dt;
    // Wraps a margin past the edge so it slides back in from the far side.
    engine::Vec3 half = _screenBounds.size * 0.5f + engine::Vec3{1, 1, 0};
    // With bounds 10 wide, half.x is 6, so 6.1 becomes -6; the next test is strict, so it is not
    // sent straight back.
    if (p.x > half.x) p.x = -half.x;
    if (p.x < -half.x) p.x = half.x;
    if (p.y > half.y) p.y = -half.y;
    if (p.y < -half.y) p.y = half.y;
    o.SetPosition(p);
    o.SetRelativeRotation(o.relativeRotation() * engine::Quat::AboutZ(spin * dt));
}

void ArenaTarget::OnAfterFrame() {
    if (paused || _killed || !Player::instance) return;
    std::vector<Kite::GameBehaviour*> ship{Player::instance};
    UpdateCollisions(ship, "Player");
}

void ArenaTarget::OnCollision(Kite::GameBehaviour* opponent, const std::string&) {
    UpdateScoreSystem(opponent, opponent);
}

void ArenaTarget::OnKilled(Kite::GameBehaviour*) {
    if (_killed) return;
    _killed = true;
    engine::Vec3 at = object().position();
    explosionSound.Play();
    Kite::Emitter2D::Play("", at, explosionSize, 0);
    Kite::TextMessage::Show(std::to_string(collisionData.points) + "+", at);
    world().Destroy(&object());
}

}  // namespace app
