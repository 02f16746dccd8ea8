// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws one sprite at its object's transform, tinted by colour.
class SpriteRenderer final : public Renderer {
public:
    const Sprite* sprite = nullptr;
    Color color;
    bool mirrorX = false;
    bool mirrorY = false;

    void Visit(Fields& f) override;
    Bounds bounds() const override;
    bool SeenIn(const std::vector<Camera::Sight>& sights) const override;
    void Draw(Painter& painter, const Camera& camera) const override;
    bool HasContent() const override { return sprite != nullptr; }
    bool Covers(const Camera& camera, int width, int height) const override;

    // The sprite's four corners in world space: bottom-left, bottom-right, top-right, top-left.
    const std::array<Vec3, 4>& ScreenCorners() const;

private:
    // Corners and box, kept until the transform, the sprite or a mirror flag changes.
    struct Placed {
        std::array<Vec3, 4> corners;
        Bounds box;
        std::uint64_t transformVersion = 0;
        const Sprite* sprite = nullptr;
        bool mirrorX = false, mirrorY = false;
        bool valid = false;
    };
    const Placed& Place() const;
    // How far the sprite's farthest corner lies from its pivot at scale 1, kept per sprite.
    float Reach() const;

    mutable Placed placed_;
    mutable const Sprite* reachOf_ = nullptr;
    mutable float reach_ = 0;
};

}  // namespace engine
