#pragma once
#include <vector>

#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace engine {

class ComponentType;

// A screen-space layer of interface objects drawn over the world. A top-level canvas (one
// whose parent has no interface rectangle) covers the screen's view: its object is placed at
// the view by its rectangle's pivot and scaled by the smaller of view width / referenceWidth
// and view height / referenceHeight, so its children are laid out in reference pixels, keep
// their proportions in any shape, and the world space below it is screen pixels. The view
// here is the part clear of the screen's covered edges (a camera cut-out, a home bar), so
// buttons and texts stay where they can be seen and touched; a canvas over the covered
// edges (overCoveredEdges: fades and veils over the arena) takes the whole view.
// Canvases draw and take the pointer in drawOrder, higher on top. Disabling the component
// hides the canvas and stops its pointer events while its objects keep running; a canvas
// inside another canvas does the same for its part of the tree.
class Canvas final : public Component {
public:
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int drawOrder = 0;
    bool overCoveredEdges = false;

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Screen pixels per reference pixel.
    float pixelScale() const;
    // The canvas's size in reference pixels: the reference size on one side and at least it
    // on the other, as the view's shape makes it.
    Vec2 size() const;
    bool topLevel() const;
    // Places a top-level canvas's object at the screen.
    void Place();

    // The world's active, enabled canvases, in activation order.
    static const std::vector<Canvas*>& Active(const World& world);
    // The canvas an object belongs to: the nearest at or above it.
    static Canvas* Above(const SceneObject& object);

private:
    struct Area {
        int x, y, width, height;
    };
    // The screen pixels a top-level canvas covers.
    Area area() const;
};

}  // namespace engine
