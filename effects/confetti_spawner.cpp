// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/confetti_spawner.h"

#include "core/camera_helpers.h"
#include "effects/confetti.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Counts `timer` down each frame and, when it passes zero, copies one random template to the top
// edge of the view. The bounds taken at creation set both where a piece starts and, through its
// Confetti, how far it falls. Confetti::Stilled holds the countdown as well as the pieces, so both
// stop together.
STARWRAP_COMPONENT(ConfettiSpawner);

void ConfettiSpawner::Visit(engine::Fields& f) {
    f("pieceTemplates", pieceTemplates)("sizeRange", sizeRange)("speedRange", speedRange)("rotationSpeed",
                                                                                          rotationSpeed);
    f("timer", timer)("delay", delay)("cam", cam);
}

void ConfettiSpawner::OnCreate() {
    if (!cam) cam = engine::Camera::Primary(world());
    if (cam) screenBounds = CameraHelpers::OrthographicBounds(cam.get());
}

void ConfettiSpawner::OnFrame() {
    if (Confetti::Stilled(world())) return;
    timer -= world().clock().frameSeconds;
    if (timer >= 0) return;
    // Restarts from the full delay without carrying over the overshoot: at 0.01 and a 0.016 second
    // frame, one piece comes per frame.
    timer = delay;
    _Spawn();
}

void ConfettiSpawner::_Spawn() {
    if (pieceTemplates.empty()) return;
    engine::Random& random = world().random();
    // The upper end is excluded, so size() itself is never drawn as an index.
    const engine::SceneObject* original =
        pieceTemplates[random.WholeBetween(0, static_cast<int>(pieceTemplates.size()))].get();
    if (!original) return;
    engine::Vec3 half = screenBounds.extents();
    engine::SceneObject* piece = world().Copy(*original, {random.RealBetween(-half.x, half.x), half.y, 0}, {});
    if (!piece) return;
    float s = random.RealBetween(sizeRange.x, sizeRange.y);
    // The depth scale stays 1: a flat piece needs none, and a zero would flatten its transform.
    piece->SetRelativeScale({s, s, 1});
    if (auto* confetti = piece->Get<Confetti>()) {
        confetti->speed = random.RealBetween(speedRange.x, speedRange.y);
        confetti->rotationSpeed = random.RealBetween(-rotationSpeed, rotationSpeed);
        // From half.y down to -half.y the piece falls the full height.
        confetti->screenHeight = half.y;
    }
}

}  // namespace Kite
