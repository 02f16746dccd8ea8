// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// Keeps a world's active cameras sorted by drawOrder and maps world positions to screen pixels.
// Activation and deactivation maintain the list in a slot of the world, where Primary and Active
// look it up. The view functions compute from halfHeight, the object's position and the screen on
// each call, so they hold no cached state.
struct ActiveCameras {
    std::vector<Camera*> list;
};
const std::vector<Camera*> kNoCameras;
// The view volume's depth: everything a 2D scene holds lies well inside it.
constexpr float kDepth = 1000;
}  // namespace

STARWRAP_COMPONENT(Camera);

void Camera::Describe(ComponentType& type) { type.WakeFirst(); }

void Camera::Visit(Fields& f) {
    f("halfHeight", halfHeight)("clearColor", clearColor)("primary", primary)("drawOrder", drawOrder);
}

void Camera::OnActivate() {
    auto& cameras = world().Slot<ActiveCameras>().list;
    cameras.push_back(this);
    // Stable, so equal drawOrder keeps activation order. Sorting happens only here, so a later
    // change of drawOrder waits for the next activation.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->drawOrder < b->drawOrder; });
}

void Camera::OnDeactivate() { std::erase(world().Slot<ActiveCameras>().list, this); }

Camera* Camera::Primary(const World& world) {
    for (Camera* c : Active(world))
        if (c->primary) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::Active(const World& world) {
    const ActiveCameras* cameras = world.FindSlot<ActiveCameras>();
    // A reference is returned, so the fallback must outlive the call.
    return cameras ? cameras->list : kNoCameras;
}

float Camera::aspect() const { return world().screen().aspect(); }

Bounds Camera::ViewBounds() const {
    Vec3 centre = object().position();
    centre.z = 0;
    return {centre, {aspect() * 2 * halfHeight, 2 * halfHeight, 0}};
}

Camera::Sight Camera::sight() const {
    const float z = object().position().z;
    return {ViewBounds(), z - kDepth, z + kDepth};
}

float Camera::unitPixels() const {
    return halfHeight > 0 ? static_cast<float>(world().screen().viewHeight()) / (2 * halfHeight) : 1.0f;
}

Vec2 Camera::WorldToScreen(Vec3 p) const {
    Vec3 c = object().position();
    float k = unitPixels();
    const Screen& s = world().screen();
    // With halfHeight 5 and a view 1000 pixels high, k is 100: a point 2 units right of the camera
    // lands 200 pixels right of the view's centre.
    return {(p.x - c.x) * k + s.viewX() + s.viewWidth() * 0.5f, (p.y - c.y) * k + s.viewY() + s.viewHeight() * 0.5f};
}

}  // namespace engine
