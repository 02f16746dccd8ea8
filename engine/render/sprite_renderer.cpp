// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Places a sprite's four corners in world space and uses them for its bounds, for drawing and for
// deciding whether it hides the screen. Place() does the work and keeps the result in placed_,
// which bounds() and ScreenCorners() read through it. SeenIn() tries a rough radius first, so a
// moved sprite that is plainly in or out of view leaves placed_ stale until something needs the
// corners.
STARWRAP_COMPONENT(SpriteRenderer);

void SpriteRenderer::Visit(Fields& f) {
    f("sprite", sprite)("color", color)("mirrorX", mirrorX)("mirrorY", mirrorY);
    VisitRendererFields(f);
}

const SpriteRenderer::Placed& SpriteRenderer::Place() const {
    const SceneObject& o = object();
    // The sprite and mirror flags are public and can change without notice, so they are compared
    // on each call. The sprite is compared by address: the kept corners rely on its size and pivot
    // staying as they were.
    if (placed_.valid && placed_.transformVersion == o.transformVersion() && placed_.sprite == sprite &&
        placed_.mirrorX == mirrorX && placed_.mirrorY == mirrorY)
        return placed_;
    Vec2 size = sprite ? sprite->worldSize() : Vec2{};
    Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    // Offsets from the pivot: a 2 by 1 sprite with pivot (0, 0.5) spans x 0 to 2 and y -0.5 to
    // 0.5, and mirrorX turns the x span into 0 to -2.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    // Flipping mirrors the image about its pivot: the corners trade places.
    if (mirrorX) x0 = -x0, x1 = -x1;
    if (mirrorY) y0 = -y0, y1 = -y1;
    auto& c = placed_.corners;
    c = {o.PointToWorld({x0, y0, 0}), o.PointToWorld({x1, y0, 0}), o.PointToWorld({x1, y1, 0}),
         o.PointToWorld({x0, y1, 0})};
    Vec3 lo = c[0], hi = c[0];
    for (auto& corner : c) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)};
    }
    placed_.box = Bounds::FromMinMax(lo, hi);
    placed_.transformVersion = o.transformVersion();
    placed_.sprite = sprite;
    placed_.mirrorX = mirrorX;
    placed_.mirrorY = mirrorY;
    placed_.valid = true;
    return placed_;
}

const std::array<Vec3, 4>& SpriteRenderer::ScreenCorners() const { return Place().corners; }

Bounds SpriteRenderer::bounds() const { return Place().box; }

// The larger share on either side of the pivot leads to the farthest corner, and mirroring does
// not change it: a 3 by 4 sprite with a central pivot has 1.5 and 2, so 2.5.
float SpriteRenderer::Reach() const {
    if (reachOf_ == sprite && sprite) return reach_;
    const Vec2 size = sprite ? sprite->worldSize() : Vec2{};
    const Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    const float x = std::max(pivot.x, 1 - pivot.x) * size.x, y = std::max(pivot.y, 1 - pivot.y) * size.y;
    reachOf_ = sprite, reach_ = std::sqrt(x * x + y * y);
    return reach_;
}

bool SpriteRenderer::SeenIn(const std::vector<Camera::Sight>& sights) const {
    if (placed_.valid && placed_.transformVersion == object().transformVersion()) return Renderer::SeenIn(sights);
    // A moved sprite lies within a ball about its object, its farthest corner away: a ball
    // well inside a view or well outside every one answers without turning the four corners.
    // The margin is far above the rounding of the corners, so the answer is the box's.
    const SceneObject& o = object();
    const Vec3 at = o.position(), scale = o.worldScale();
    // The largest axis scale bounds the stretch however the object is turned; a reach of 2.5 at
    // scale (2, -3, 1) becomes about 7.5.
    const float stretch = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float reach = Reach() * stretch * 1.001f + 1e-3f;
    bool near = false;
    for (const Camera::Sight& sight : sights) {
        const Vec3 lo = sight.view.min(), hi = sight.view.max();
        const bool inside = at.x - reach >= lo.x && at.x + reach <= hi.x && at.y - reach >= lo.y &&
                            at.y + reach <= hi.y && at.z - reach >= sight.nearestZ && at.z + reach <= sight.farthestZ;
        if (inside) return true;
        const bool apart = at.x + reach < lo.x || at.x - reach > hi.x || at.y + reach < lo.y || at.y - reach > hi.y ||
                           at.z + reach < sight.nearestZ || at.z - reach > sight.farthestZ;
        // Neither inside nor apart leaves this view undecided, and one such view is enough to call
        // for the exact test.
        near = near || !apart;
    }
    return near && Renderer::SeenIn(sights);
}

bool SpriteRenderer::Covers(const Camera& camera, int width, int height) const {
    // A tint, material or image that may let what lies beneath show through cannot cover.
    if (!sprite || materialKind() != Material::Kind::Normal || color.a < 1.0f || !sprite->opaque()) return false;
    const auto& c = ScreenCorners();
    Painter::Quad q;
    for (int i = 0; i < 4; ++i) q[i] = camera.WorldToScreen(c[i]);
    // Upright, unturned and over the whole screen: every pixel's centre lies inside.
    const bool upright = q[0].x == q[3].x && q[1].x == q[2].x && q[0].y == q[1].y && q[2].y == q[3].y;
    // Mirroring can swap left with right or top with bottom, so the edges are sorted first.
    const float x0 = std::min(q[0].x, q[1].x), x1 = std::max(q[0].x, q[1].x);
    const float y0 = std::min(q[0].y, q[3].y), y1 = std::max(q[0].y, q[3].y);
    return upright && x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(width) && y1 >= static_cast<float>(height);
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) const {
    if (!sprite) return;
    const auto& corners = ScreenCorners();
    Painter::Quad quad;
    for (int i = 0; i < 4; ++i) quad[i] = camera.WorldToScreen(corners[i]);
    painter.DrawSprite(*sprite, quad, color, materialKind());
}

}  // namespace engine
