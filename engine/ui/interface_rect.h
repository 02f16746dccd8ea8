// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

#include "engine/math/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Canvas;

// The rectangle of an interface object, laid out in its parent's rectangle by anchors:
//   size      = parent size × (anchorHigh − anchorLow) + sizeOffset
//   reference = the point of the parent's rectangle at anchorLow + (anchorHigh − anchorLow) × pivot
//   the object's local x, y = reference + anchorOffset
// The object's own transform places it: the local position follows the layout, while its
// rotation and scale turn and scale the rectangle. Code may move the object through its
// transform as usual; the layout only shifts it again when the reference point moves (the
// parent resized, the anchors or the pivot changed). A parent without a rectangle counts as
// an empty rectangle at its origin, so children of a plain container sit at their anchored
// positions.
class InterfaceRect final : public Component {
public:
    // A rectangle in the object's local space: the origin is the pivot.
    struct Area {
        Vec2 min;
        Vec2 size;

        Vec2 max() const { return min + size; }
        Vec2 center() const { return min + size * 0.5f; }
        // Inclusive at the minimum edges and exclusive at the maximum edges, so a point on a
        // shared edge belongs to one neighbour only.
        bool Contains(Vec2 p) const { return p.x >= min.x && p.x < min.x + size.x && p.y >= min.y && p.y < min.y + size.y; }
    };

    Vec2 anchorLow{0.5f, 0.5f};
    Vec2 anchorHigh{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeOffset{100, 100};

    void Visit(Fields& f) override;
    void OnCreate() override;

    // The rectangle of the object, made when missing (every interface object has one).
    static InterfaceRect& Of(SceneObject& object);

    Vec2 anchorOffset();
    void SetAnchorOffset(Vec2 position);

    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Sizes through sizeOffset, keeping the anchors.
    void SetSize(Vec2 size);
    void SetWidth(float width);

    // In local space, origin at the pivot.
    Area area() const;
    // Screen pixels (the interface's world space): bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> ScreenCorners();
    Vec2 ScreenCenter();
    Vec2 ScreenToLocal(Vec2 screen);
    bool ContainsLocalPoint(Vec2 local) const { return area().Contains(local); }
    bool ContainsScreenPoint(Vec2 screen) { return ContainsLocalPoint(ScreenToLocal(screen)); }

    // The rectangle an object offers its children, in its local space.
    static Area AreaOf(const SceneObject& object);

private:
    friend class InterfaceSystem;

    Vec2 SizeIn(const Area& parent) const;
    Vec2 ReferenceIn(const Area& parent) const;
    Area AreaIn(const Area& parent) const;
    Area ParentArea() const;
    // Applies the layout against the parent's current rectangle.
    void Place(const Area& parent);
    void PlaceNow();
    // Brings this object and everything above it up to date, for queries in world space.
    void PlaceChain();
    Canvas* TopCanvas() const;
    // Screen to local without placing first: the system places everything once a frame.
    Vec2 ScreenToLocalAsPlaced(Vec2 screen) const;

    Vec2 anchorOffset_;
    Vec2 reference_;
    Ref<SceneObject> placedParent_;
    bool placed_ = false;
};

}  // namespace engine
