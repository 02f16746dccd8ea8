// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "core/single_instance.h"
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace Kite {

// Drops confetti along the top of the view while it is switched on: one piece every `delay`
// seconds at most once a frame, each a random one of `pieceTemplates` at a random size, fall
// speed and spin.
class ConfettiSpawner : public engine::Component {
public:
    static constexpr Kite::SingleInstance<ConfettiSpawner, "ConfettiSpawner.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<ConfettiSpawner, instance>(type); }

    std::vector<engine::Ref<engine::SceneObject>> pieceTemplates;
    // (min, max) scale and fall speed of a piece.
    engine::Vec2 sizeRange{1.5f, 3};
    engine::Vec2 speedRange{1, 3};
    // A piece spins at up to this many degrees per second either way.
    float rotationSpeed = 100;
    float timer = 0;
    float delay = 0.01f;
    // The main camera when not set.
    engine::Ref<engine::Camera> cam;
    // The camera's view, taken at creation.
    engine::Bounds screenBounds;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void _Spawn();
};

}  // namespace Kite
