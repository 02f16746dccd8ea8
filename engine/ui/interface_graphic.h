// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/interface_rect.h"

namespace engine {

class Painter;

// Something an interface object shows in its rectangle (an image, a text). It is what the
// pointer hits: the topmost raycast target under the pointer takes the press.
class InterfaceGraphic : public Component {
public:
    Color color;
    bool takesPointer = true;

    // How the interface system draws one graphic this frame.
    struct DrawState {
        float alpha = 1;        // every transparency group above, multiplied
        float canvasScale = 1;  // screen pixels per reference pixel
        InterfaceRect::Area area;  // the object's rectangle as laid out this frame
    };

    void OnCreate() override;
    virtual void Draw(Painter& painter, const DrawState& state) = 0;

    InterfaceRect& rectangle();
    // A second colour multiplied in at drawing, so a button's state tint never overwrites
    // the colour that code and data give the graphic.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

protected:
    void VisitGraphicFields(Fields& f);
    Color DrawColor(const DrawState& state) const;

private:
    Ref<InterfaceRect> rect_;
    Color tint_;
};

}  // namespace engine
