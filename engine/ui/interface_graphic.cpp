// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/interface_graphic.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_rect.h"

namespace engine {

void InterfaceGraphic::OnCreate() { rect_ = &InterfaceRect::Of(object()); }

InterfaceRect& InterfaceGraphic::rectangle() {
    // Covers calls made while the reference is still empty, such as before OnCreate.
    if (!rect_) rect_ = &InterfaceRect::Of(object());
    return *rect_;
}

void InterfaceGraphic::VisitGraphicFields(Fields& f) { f("color", color)("takesPointer", takesPointer); }

Color InterfaceGraphic::DrawColor(const DrawState& state) const {
    // Works on a copy, leaving the stored colour alone. Alphas multiply: 0.8 with tint 0.5 and
    // group 0.5 draws at 0.2.
    Color c = color * tint_;
    c.a *= state.alpha;
    return c;
}

}  // namespace engine
