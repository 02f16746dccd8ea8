// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/image.h"

#include "engine/render/painter.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_rect.h"

namespace engine {

STARWRAP_COMPONENT(Image);

void Image::Visit(Fields& f) {
    f("sprite", sprite)("keepAspect", keepAspect);
    VisitGraphicFields(f);
}

void Image::SizeToSprite() {
    if (sprite) rectangle().SetSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

void Image::Draw(Painter& painter, const DrawState& state) {
    Color c = DrawColor(state);
    if (c.a <= 0) return;
    InterfaceRect::Area r = state.area;
    // The size checks keep both aspect divisions from dividing by zero; a degenerate sprite or
    // rectangle keeps the full area.
    if (keepAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && r.size.x > 0 && r.size.y > 0) {
        float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // A rectangle wider than the sprite's aspect is limited by height, otherwise by width. A
        // 200x100 sprite (aspect 2) becomes 200x100 in a 300x100 rectangle and 100x50 in a 100x100
        // one.
        Vec2 fitted = r.size.x / r.size.y > aspect ? Vec2{r.size.y * aspect, r.size.y} : Vec2{r.size.x, r.size.x / aspect};
        r = {r.center() - fitted * 0.5f, fitted};
    }
    const SceneObject& o = object();
    // Each corner is transformed separately, so the object's rotation reaches the quad; the
    // corners run round the perimeter from the minimum.
    Painter::Quad quad = {o.PointToWorld({r.min.x, r.min.y, 0}).xy(), o.PointToWorld({r.max().x, r.min.y, 0}).xy(),
                          o.PointToWorld({r.max().x, r.max().y, 0}).xy(),
                          o.PointToWorld({r.min.x, r.max().y, 0}).xy()};
    if (sprite) painter.DrawSprite(*sprite, quad, c, Material::Kind::Normal);
    else painter.FillQuad(quad, c);
}

}  // namespace engine
