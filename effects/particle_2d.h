// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Kite {

// One sprite particle: waits `delay` frames hidden and still, then moves and blends from its
// start to its target colour and scale over `ttl` seconds, and at the end goes back to its
// pool (deactivates) or destroys itself. Emitters configure it per burst; the ship's exhaust
// and the aliens' muzzle glows set its fields directly on the inactive object, then activate it.
class Particle2D : public engine::Component {
public:
    float delay = 0;  // frames
    float ttl = 0;    // seconds
    engine::Vec3 startScale;
    engine::Vec3 targetScale;
    engine::Vec3 constant;  // units per second, never scaled
    engine::Vec3 speed;     // units per second
    // Per-frame factors, tuned for 60 frames per second: `speed` is multiplied by
    // `accelaration` (when not 0) and loses `gravity` vertically once per frame.
    float accelaration = 0;
    float gravity = 0;
    engine::Color startColor{0, 0, 0, 0};
    engine::Color targetColor{0, 0, 0, 0};
    bool doNotDestroyButDeactivate = false;
    bool removeFromParent = false;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    void _Start();
    void _UpdateParticle();

    engine::Ref<engine::SpriteRenderer> _renderer;
    float _ttl = 0;
    bool _running = false;
};

}  // namespace Kite
