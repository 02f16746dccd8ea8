// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/interface_rect.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
// Works out an interface object's rectangle from its parent's rectangle and its anchors, and keeps
// the object's transform in step with it. Place finds the anchor reference point and, after the
// first placement, moves the object only by how far that point has shifted, which it knows from
// reference_. ScreenCorners, ScreenCenter and ScreenToLocal run PlaceChain first, because a
// position in the world depends on every transform above it.
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// Deeper interface trees than this are not laid out above that depth on a query.
constexpr int kDeepest = 64;
}  // namespace

STARWRAP_COMPONENT(InterfaceRect);

void InterfaceRect::Visit(Fields& f) {
    // The dump and copies see where the object is now, not where it was first authored.
    if (placed_) {
        Vec3 local = object().relativePosition();
        // Before the first placement reference_ means nothing, so the authored offset is then
        // passed on untouched.
        anchorOffset_ = Vec2{local.x, local.y} - reference_;
    }
    f("anchorLow", anchorLow)("anchorHigh", anchorHigh)("pivot", pivot)("anchorOffset", anchorOffset_)(
        "sizeOffset", sizeOffset);
}

void InterfaceRect::OnCreate() { PlaceNow(); }

InterfaceRect& InterfaceRect::Of(SceneObject& object) {
    if (auto* rect = object.Get<InterfaceRect>()) return *rect;
    return object.Add<InterfaceRect>();
}

Canvas* InterfaceRect::TopCanvas() const {
    Canvas* canvas = object().Get<Canvas>();
    return canvas && canvas->topLevel() ? canvas : nullptr;
}

// In a parent 800 wide, anchors 0 and 1 with a sizeOffset of -20 give 780. Equal anchors leave
// sizeOffset alone as the size.
Vec2 InterfaceRect::SizeIn(const Area& parent) const { return Mul(parent.size, anchorHigh - anchorLow) + sizeOffset; }

// With parent min -400, size 800, anchors 0 and 0.5 and pivot 0.5, the reference is -400 + 800 ×
// 0.25 = -200.
Vec2 InterfaceRect::ReferenceIn(const Area& parent) const {
    return parent.min + Mul(parent.size, anchorLow + Mul(anchorHigh - anchorLow, pivot));
}

InterfaceRect::Area InterfaceRect::AreaIn(const Area& parent) const {
    Vec2 size = SizeIn(parent);
    return {-Mul(size, pivot), size};
}

InterfaceRect::Area InterfaceRect::AreaOf(const SceneObject& object) {
    if (auto* rect = object.Get<InterfaceRect>()) return rect->area();
    if (auto* canvas = object.Get<Canvas>(); canvas && canvas->topLevel()) {
        Vec2 size = canvas->size();
        return {size * -0.5f, size};
    }
    return {};
}

InterfaceRect::Area InterfaceRect::ParentArea() const {
    const SceneObject* parent = object().parent();
    return parent ? AreaOf(*parent) : Area{};
}

// Nothing is cached: each call climbs through the parents' rectangles until it meets a top-level
// canvas or an object without a rectangle. On a top-level canvas the anchors and sizeOffset play
// no part; only the pivot does.
InterfaceRect::Area InterfaceRect::area() const {
    if (Canvas* canvas = TopCanvas()) {
        Vec2 size = canvas->size();
        return {-Mul(size, pivot), size};
    }
    return AreaIn(ParentArea());
}

Vec2 InterfaceRect::size() const { return area().size; }

// The inverse of SizeIn: width 700 in a parent 800 wide with anchors 0 and 1 stores -100. The
// stored offset is relative, so a later resize of the parent changes the size again.
void InterfaceRect::SetSize(Vec2 size) { sizeOffset = size - Mul(ParentArea().size, anchorHigh - anchorLow); }
void InterfaceRect::SetWidth(float width) { SetSize({width, height()}); }

void InterfaceRect::Place(const Area& parent) {
    SceneObject& o = object();
    Vec2 reference = ReferenceIn(parent);
    Vec3 local = o.relativePosition();
    Vec3 wanted = local;
    SceneObject* above = o.parent();
    if (!placed_) {
        wanted.x = reference.x + anchorOffset_.x;
        wanted.y = reference.y + anchorOffset_.y;
        // Adding only the shift keeps moves made through the transform: if the reference goes from
        // 100 to 130, an object moved to 150 ends at 180.
        placed_ = true;
    } else if (placedParent_.get() == above && reference != reference_) {
        // Under another parent the transform as it stands counts, as after any reparenting.
        wanted.x += reference.x - reference_.x;
        wanted.y += reference.y - reference_.y;
    }
    if (wanted != local) o.SetRelativePosition(wanted);
    // Stored even when the parent changed and nothing moved, so the next shift is measured from
    // the new parent's reference point.
    reference_ = reference;
    if (placedParent_.get() != above) placedParent_ = above;
}

// An object with a top-level canvas is skipped because the canvas has its own Place, which
// PlaceChain and the system call.
void InterfaceRect::PlaceNow() {
    if (!object().activeInScene() || TopCanvas()) return;
    Place(ParentArea());
}

void InterfaceRect::PlaceChain() {
    SceneObject* chain[kDeepest];
    int count = 0;
    for (SceneObject* o = &object(); o && count < kDeepest; o = o->parent()) chain[count++] = o;
    // Collected upwards but run backwards, so parents are placed before their children.
    for (int i = count - 1; i >= 0; --i) {
        if (auto* canvas = chain[i]->Get<Canvas>(); canvas && canvas->topLevel()) {
            if (chain[i]->activeInScene()) canvas->Place();
        } else if (auto* rect = chain[i]->Get<InterfaceRect>()) {
            rect->PlaceNow();
        }
    }
}

// Placing first brings reference_ up to date. An object not placed yet, such as one inactive since
// its creation, answers with the stored offset.
Vec2 InterfaceRect::anchorOffset() {
    PlaceNow();
    if (!placed_) return anchorOffset_;
    Vec3 local = object().relativePosition();
    return Vec2{local.x, local.y} - reference_;
}

// Before the first placement the offset is only stored, for Place to apply later. After it the
// transform holds the truth, and anchorOffset_ stays behind until Visit works it out again.
void InterfaceRect::SetAnchorOffset(Vec2 position) {
    PlaceNow();
    if (!placed_) {
        anchorOffset_ = position;
        return;
    }
    Vec3 local = object().relativePosition();
    object().SetRelativePosition({reference_.x + position.x, reference_.y + position.y, local.z});
}

std::array<Vec2, 4> InterfaceRect::ScreenCorners() {
    PlaceChain();
    Area r = area();
    const SceneObject& o = object();
    return {o.PointToWorld({r.min.x, r.min.y, 0}).xy(), o.PointToWorld({r.max().x, r.min.y, 0}).xy(),
            o.PointToWorld({r.max().x, r.max().y, 0}).xy(), o.PointToWorld({r.min.x, r.max().y, 0}).xy()};
}

Vec2 InterfaceRect::ScreenCenter() {
    PlaceChain();
    Vec2 c = area().center();
    return object().PointToWorld({c.x, c.y, 0}).xy();
}

Vec2 InterfaceRect::ScreenToLocal(Vec2 screen) {
    PlaceChain();
    return ScreenToLocalAsPlaced(screen);
}

Vec2 InterfaceRect::ScreenToLocalAsPlaced(Vec2 screen) const {
    const SceneObject& o = object();
    // At the object's own depth, so the depth never leaks into x and y.
    return o.PointFromWorld({screen.x, screen.y, o.position().z}).xy();
}

}  // namespace engine
