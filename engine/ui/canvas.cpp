// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_rect.h"

namespace engine {
namespace {
struct ActiveCanvases {
    std::vector<Canvas*> list;
};
const std::vector<Canvas*> kNoCanvases;
}  // namespace

STARWRAP_COMPONENT(Canvas);

void Canvas::Describe(ComponentType& type) { type.Bind("SetEnabled", &Component::SetEnabled); }

void Canvas::Visit(Fields& f) {
    f("referenceWidth", referenceWidth)("referenceHeight", referenceHeight)("drawOrder", drawOrder);
}

void Canvas::OnCreate() { InterfaceRect::Of(object()); }

void Canvas::OnActivate() {
    world().Slot<ActiveCanvases>().list.push_back(this);
    Place();
}

void Canvas::OnDeactivate() { std::erase(world().Slot<ActiveCanvases>().list, this); }

const std::vector<Canvas*>& Canvas::Active(const World& world) {
    const ActiveCanvases* canvases = world.FindSlot<ActiveCanvases>();
    return canvases ? canvases->list : kNoCanvases;
}

Canvas* Canvas::Above(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->Get<Canvas>()) return canvas;
    return nullptr;
}

float Canvas::pixelScale() const {
    const Screen& screen = world().screen();
    const int width = screen.viewWidth(), height = screen.viewHeight();
    if (referenceWidth <= 0 || referenceHeight <= 0 || width <= 0 || height <= 0) return 1.0f;
    // By the tighter of the two sides, so nothing laid out for the reference shape leaves the view.
    return std::min(static_cast<float>(width) / referenceWidth, static_cast<float>(height) / referenceHeight);
}

Vec2 Canvas::size() const {
    const Screen& screen = world().screen();
    float s = pixelScale();
    return {static_cast<float>(screen.viewWidth()) / s, static_cast<float>(screen.viewHeight()) / s};
}

bool Canvas::topLevel() const {
    const SceneObject* parent = object().parent();
    return !parent || !parent->Get<InterfaceRect>();
}

void Canvas::Place() {
    if (!topLevel()) return;
    SceneObject& o = object();
    auto* rect = o.Get<InterfaceRect>();
    Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
    const Screen& screen = world().screen();
    float s = pixelScale();
    Vec3 at{screen.viewX() + screen.viewWidth() * pivot.x, screen.viewY() + screen.viewHeight() * pivot.y,
            o.position().z};
    if (o.position() != at) o.SetPosition(at);
    if (!(o.rotation() == Quat{})) o.SetRotation(Quat{});
    Vec3 above = o.parent() ? o.parent()->worldScale() : Vec3{1, 1, 1};
    auto safe = [](float v, float by) { return by != 0 ? v / by : v; };
    Vec3 scale{safe(s, above.x), safe(s, above.y), safe(1, above.z)};
    if (o.relativeScale() != scale) o.SetRelativeScale(scale);
}

}  // namespace engine
