#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace engine {

STARWRAP_COMPONENT(SpriteRenderer);

void SpriteRenderer::Visit(Fields& f) {
    f("sprite", sprite)("color", color)("mirrorX", mirrorX)("mirrorY", mirrorY);
    VisitRendererFields(f);
}

std::array<Vec3, 4> SpriteRenderer::ScreenCorners() const {
    Vec2 size = sprite ? sprite->worldSize() : Vec2{};
    Vec2 pivot = sprite ? sprite->pivot() : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    // Flipping mirrors the image about its pivot: the corners trade places.
    if (mirrorX) x0 = -x0, x1 = -x1;
    if (mirrorY) y0 = -y0, y1 = -y1;
    const SceneObject& o = object();
    return {o.PointToWorld({x0, y0, 0}), o.PointToWorld({x1, y0, 0}), o.PointToWorld({x1, y1, 0}),
            o.PointToWorld({x0, y1, 0})};
}

Bounds SpriteRenderer::bounds() const {
    auto corners = ScreenCorners();
    Vec3 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) const {
    if (!sprite) return;
    auto corners = ScreenCorners();
    Painter::Quad quad;
    for (int i = 0; i < 4; ++i) quad[i] = camera.WorldToScreen(corners[i]);
    painter.DrawSprite(*sprite, quad, color, materialKind());
}

}  // namespace engine
