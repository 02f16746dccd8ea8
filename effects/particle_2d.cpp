// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/particle_2d.h"

#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// Runs one particle's life: activation notes the full lifetime and applies the start colour and
// scale, then each unpaused frame waits out the delay or moves and blends the sprite. The noted
// lifetime stays fixed as the divisor of the blend while the public ttl runs down. Both delay and
// ttl are used up on the way, so whoever reuses a deactivated particle must set them again before
// activating it.
STARWRAP_COMPONENT(Particle2D);

void Particle2D::Visit(engine::Fields& f) {
    f("delay", delay)("ttl", ttl)("startScale", startScale)("targetScale", targetScale)("constant", constant)(
        "speed", speed)("accelaration", accelaration)("gravity", gravity)("startColor", startColor)(
        "targetColor", targetColor)("doNotDestroyButDeactivate", doNotDestroyButDeactivate)(
        "removeFromParent", removeFromParent);
}

void Particle2D::OnCreate() { _renderer = Get<engine::SpriteRenderer>(); }

void Particle2D::OnActivate() {
    if (_renderer) _Start();
}

void Particle2D::OnDeactivate() { _running = false; }

void Particle2D::OnFrame() {
    if (!_renderer || GameBehaviour::paused(world())) return;
    _UpdateParticle();
}

void Particle2D::_Start() {
    // Ends the repeated call from _UpdateParticle, which matters only for a particle activated
    // before its renderer was found.
    if (_running) return;
    _ttl = ttl;
    _renderer->color = startColor;
    object().SetRelativeScale(startScale);
    _running = true;
}

void Particle2D::_UpdateParticle() {
    _Start();
    if (delay > 0) {
        delay -= 1;
        return;
    }
    engine::SpriteRenderer& renderer = *_renderer;
    if (!renderer.enabled()) renderer.SetEnabled(true);
    float dt = world().clock().frameSeconds;
    engine::SceneObject& self = object();
    // The move uses this frame's speed; the factor and gravity shape the next one.
    self.SetPosition(self.position() + constant * dt + speed * dt);
    if (accelaration != 0) speed *= accelaration;
    speed.y -= gravity;

    // The fraction f falls from 1 towards 0: half a second before the end of a 2 second life it is
    // 0.25, so an alpha going from 1 to 0 stands at 0 - (0 - 1) * 0.25 = 0.25. A ttl of zero skips
    // the blend, and the particle ends on its first frame after the delay.
    if (ttl > 0 && _ttl > 0) {
        float f = ttl / _ttl;
        renderer.color = {targetColor.r - (targetColor.r - startColor.r) * f,
                          targetColor.g - (targetColor.g - startColor.g) * f,
                          targetColor.b - (targetColor.b - startColor.b) * f,
                          targetColor.a - (targetColor.a - startColor.a) * f};
        self.SetRelativeScale(targetScale - (targetScale - startScale) * f);
        ttl -= dt;
        return;
    }
    if (removeFromParent && self.parent()) self.MoveUnder(nullptr, true);
    if (doNotDestroyButDeactivate) self.SetActivated(false);
    else world().Destroy(&self);
    _running = false;
}

}  // namespace Kite
