// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/interface_text.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_rect.h"

namespace engine {
namespace {
// Draws a block of text in the object's rectangle as a single image and reports the size the text
// would take. Both start from Shown, which evens out line ends. The names below run row by row in
// the number order of TextAlignment; loading and saving by name depend on that order, and Draw
// splits the same number into row and column.
constexpr const char* kAlignmentNames[] = {"top-left",  "top",  "top-right",
                                           "left", "centre", "right",
                                           "bottom-left",  "bottom",  "bottom-right"};
}  // namespace

STARWRAP_COMPONENT(InterfaceText);

const char* TextAlignmentName(TextAlignment alignment) {
    int i = static_cast<int>(alignment);
    return i >= 0 && i < 9 ? kAlignmentNames[i] : "centre";
}

// An unknown name or a value that is not a string is reported and leaves the field as it was.
void FieldTraits<TextAlignment>::Load(const nlohmann::json& v, TextAlignment& f, LoadContext& c) {
    if (v.is_string())
        for (int i = 0; i < 9; ++i)
            if (v.get<std::string>() == kAlignmentNames[i]) {
                f = static_cast<TextAlignment>(i);
                return;
            }
    field_detail::WrongType(c, "an alignment: top-left, top, top-right, left, centre, right, bottom-left, bottom or bottom-right", v);
}

void InterfaceText::Describe(ComponentType& type) { type.Bind("SetText", &InterfaceText::SetText); }

void InterfaceText::Visit(Fields& f) {
    f("text", text)("font", font)("fontSize", fontSize)("alignment", alignment);
    VisitGraphicFields(f);
}

// Compares against the text last converted, so direct writes to `text` are noticed without a
// setter.
const std::string& InterfaceText::Shown() const {
    if (text != source_) {
        source_ = text;
        shown_.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            // Both "\r\n" and a lone "\r" become one "\n": the first drops the "\r" and keeps the
            // "\n" after it.
            if (text[i] != '\r') shown_ += text[i];
            else if (i + 1 >= text.size() || text[i + 1] != '\n') shown_ += '\n';
        }
    }
    return shown_;
}

// Measured at the unscaled font size, so the result does not depend on the canvas scale. It is
// measured again only when text, font or size changes, and a size of zero or less gives an empty
// size.
Vec2 InterfaceText::PreferredSize() const {
    const std::string& shown = Shown();
    if (shown != measuredText_ || font != measuredFont_ || fontSize != measuredSize_) {
        measuredText_ = shown, measuredFont_ = font, measuredSize_ = fontSize;
        measured_ = fontSize > 0 ? TextImage::Measure(shown, font, fontSize) : Vec2{};
    }
    return measured_;
}

void InterfaceText::Draw(Painter& painter, const DrawState& state) {
    Color c = DrawColor(state);
    const std::string& shown = Shown();
    // The scale test also guards the divisions by canvasScale below.
    if (c.a <= 0 || shown.empty() || state.canvasScale <= 0) return;
    int index = static_cast<int>(alignment);
    // For example, index 5 ("right") gives column 2 and row 1.
    int column = index % 3, row = index / 3;
    auto align = column == 0 ? TextImage::Align::Left : (column == 1 ? TextImage::Align::Center : TextImage::Align::Right);
    // Size 14 at scale 1.5 asks for an image at 21 pixels; dividing by the scale below brings its
    // measures back to canvas units.
    int pixels = static_cast<int>(std::lround(static_cast<float>(fontSize) * state.canvasScale));
    if (pixels < 1 || !image_.Update(shown, font, pixels, align)) return;
    // The strip `below` is left out of the alignment and added again under the block. With an
    // image 40 pixels high, 4 of them below, at scale 2, the block is 18 high; aligned to the
    // bottom it rests on the edge and the strip hangs 2 under it.
    const float below = image_.below() / state.canvasScale;
    Vec2 block = image_.size() / state.canvasScale - Vec2{0, below};
    InterfaceRect::Area r = state.area;
    // Text larger than the area is not shrunk: it spills over the side away from its alignment, or
    // over both sides when centred.
    float x0 = column == 0 ? r.min.x : (column == 1 ? r.center().x - block.x * 0.5f : r.max().x - block.x);
    float y1 = row == 0 ? r.max().y : (row == 1 ? r.center().y + block.y * 0.5f : r.min.y + block.y);
    float x1 = x0 + block.x, y0 = y1 - block.y - below;
    const SceneObject& o = object();
    Painter::Quad quad = {o.PointToWorld({x0, y0, 0}).xy(), o.PointToWorld({x1, y0, 0}).xy(),
                          o.PointToWorld({x1, y1, 0}).xy(), o.PointToWorld({x0, y1, 0}).xy()};
    painter.DrawImage(image_.image(), quad, c);
}

}  // namespace engine
