// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/camera_shake.h"

#include "core/player_settings.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(CameraShake);

void CameraShake::Visit(engine::Fields& f) {
    f("camTransform", camTransform)("shakeDuration", shakeDuration)("shakeAmount", shakeAmount)(
        "decreaseFactor", decreaseFactor);
}

void CameraShake::OnCreate() {
    if (!camTransform)
        if (engine::Camera* primary = engine::Camera::Primary(world())) camTransform = &primary->object();
}

void CameraShake::OnActivate() {
    if (camTransform) originalPos = camTransform->relativePosition();
}

void CameraShake::OnFrame() {
    // The camera may come later in the scene than this component.
    if (!camTransform)
        if (engine::Camera* primary = engine::Camera::Primary(world())) {
            camTransform = &primary->object();
            originalPos = camTransform->relativePosition();
        }
    engine::SceneObject* camera = camTransform.get();
    if (!camera) return;
    if (shakeDuration > 0) {
        // The point is drawn whatever the player's setting, so a run plays the same either way.
        const float travel = shakeAmount * PlayerSettings::ShakeTravel(world());
        camera->SetRelativePosition(originalPos + world().random().PointInUnitSphere() * travel);
        shakeDuration -= world().clock().frameSeconds * decreaseFactor;
    } else {
        shakeDuration = 0;
        camera->SetRelativePosition(originalPos);
    }
}

}  // namespace Kite
