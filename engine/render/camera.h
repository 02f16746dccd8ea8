// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/scene/component.h"

namespace engine {

class ComponentType;

// An orthographic camera looking down the view axis. Its view is 2 × halfHeight high and as
// wide as the screen's view (Screen) makes it, so a wider window shows more of the world
// across, never less of it up and down.
class Camera final : public Component {
public:
    float halfHeight = 5;
    Color clearColor{0.02f, 0.03f, 0.08f, 1};
    bool primary = true;
    int drawOrder = 0;  // lower draws first

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;

    // The world's first active primary camera; null when there is none.
    static Camera* Primary(const World& world);
    // The world's active cameras, lowest draw order first.
    static const std::vector<Camera*>& Active(const World& world);

    float aspect() const;
    // The world rectangle this camera sees (z size 0).
    Bounds ViewBounds() const;
    // The view volume, worked out once to test many boxes against it.
    struct Sight {
        Bounds view;
        float nearestZ = 0, farthestZ = 0;
        bool Sees(const Bounds& box) const {
            return view.Intersects2D(box) && box.min().z <= farthestZ && box.max().z >= nearestZ;
        }
    };
    Sight sight() const;
    // Whether a world box meets the view volume.
    bool IsVisible(const Bounds& box) const { return sight().Sees(box); }
    // Screen pixels with the origin at the bottom left of the whole screen.
    Vec2 WorldToScreen(Vec3 world) const;
    float unitPixels() const;
};

}  // namespace engine
