/*
 * Keeps a per-world list of active canvases and fits each top-level canvas to the screen.
 * Activation adds the canvas to the list and places it; deactivation takes it out. Placement
 * derives position and scale from the area the canvas covers, and size() divides that same area by
 * the same scale, so layout and placement agree.
 */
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
// Lets Active return a reference even when the world has no list yet.
const std::vector<Canvas*> kNoCanvases;
}  // namespace

STARWRAP_COMPONENT(Canvas);

void Canvas::Describe(ComponentType& type) { type.Bind("SetEnabled", &Component::SetEnabled); }

void Canvas::Visit(Fields& f) {
    f("referenceWidth", referenceWidth)("referenceHeight", referenceHeight)("drawOrder", drawOrder)(
        "overCoveredEdges", overCoveredEdges);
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

Canvas::Area Canvas::area() const {
    const Screen& s = world().screen();
    if (overCoveredEdges) return {s.viewX(), s.viewY(), s.viewWidth(), s.viewHeight()};
    return {s.clearX(), s.clearY(), s.clearWidth(), s.clearHeight()};
}

float Canvas::pixelScale() const {
    const auto [x, y, width, height] = area();
    // Falling back to 1 for an empty view or reference keeps the divisions in size() and here away
    // from zero. Otherwise a 1920x1200 view with a 1280x720 reference gives min(1.5, 1.67) = 1.5,
    // and size() becomes 1280x800.
    if (referenceWidth <= 0 || referenceHeight <= 0 || width <= 0 || height <= 0) return 1.0f;
    // By the tighter of the two sides, so nothing laid out for the reference shape leaves the view.
    return std::min(static_cast<float>(width) / referenceWidth, static_cast<float>(height) / referenceHeight);
}

Vec2 Canvas::size() const {
    const Area a = area();
    float s = pixelScale();
    return {static_cast<float>(a.width) / s, static_cast<float>(a.height) / s};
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
    const Area a = area();
    float s = pixelScale();
    Vec3 at{a.x + a.width * pivot.x, a.y + a.height * pivot.y, o.position().z};
    // The setters run only on a real difference, so placing an unchanged canvas again writes
    // nothing.
    if (o.position() != at) o.SetPosition(at);
    if (!(o.rotation() == Quat{})) o.SetRotation(Quat{});
    Vec3 above = o.parent() ? o.parent()->worldScale() : Vec3{1, 1, 1};
    // Divides out the parent's world scale: a wanted 1.5 under a parent scaled by 2 becomes 0.75.
    // A zero parent axis leaves the value undivided.
    auto safe = [](float v, float by) { return by != 0 ? v / by : v; };
    Vec3 scale{safe(s, above.x), safe(s, above.y), safe(1, above.z)};
    if (o.relativeScale() != scale) o.SetRelativeScale(scale);
}

}  // namespace engine
