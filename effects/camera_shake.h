// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "core/single_instance.h"

namespace Kite {

// Jitters the camera round its resting place while shakeDuration runs down.
class CameraShake : public engine::Component {
public:
    static constexpr Kite::SingleInstance<CameraShake, "CameraShake.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<CameraShake, instance>(type); }

    // When left unset, OnCreate fills it with the primary camera's object, or OnFrame does once a
    // camera exists.
    engine::Ref<engine::SceneObject> camTransform;
    // Raising it above 0 starts a shake; a value of 1 with decreaseFactor 2 lasts half a second.
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    // Every shaken frame offsets from this point, so offsets never add up.
    engine::Vec3 originalPos;
};

}  // namespace Kite
