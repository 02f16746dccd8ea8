// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/vec2.h"
#include "engine/render/font_family.h"
#include "engine/render/text_image.h"
#include "engine/scene/fields.h"
#include "engine/ui/interface_graphic.h"

namespace engine {

class ComponentType;

// Where a text block sits in its rectangle; each line is also aligned horizontally within
// the block. Authored by name: "top-left" … "bottom-right".
enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Centre, Right,
    BottomLeft, Bottom, BottomRight
};

// Text on an interface object, in a font family found by name, fontSize reference pixels
// high per line (drawn at fontSize × the canvas scale on screen). Lines break at "\n" only:
// nothing wraps and nothing is clipped, so a long text reaches past its rectangle.
class InterfaceText final : public InterfaceGraphic {
public:
    std::string text;
    const FontFamily* font = nullptr;  // the default family when null
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::Centre;

    static void Describe(ComponentType& type);
    void Visit(Fields& f) override;
    void OnCreate() override;
    void Draw(Painter& painter, const DrawState& state) override;

    void SetText(std::string value) { text = std::move(value); }

    // The size the text needs, in reference pixels, from the font's own metrics: the widest
    // line, and the line height times the number of lines.
    Vec2 PreferredSize() const;
    float PreferredWidth() const { return PreferredSize().x; }

private:
    // The text with every line break as "\n".
    const std::string& Shown() const;

    TextImage image_;
    mutable std::string source_, shown_;
    mutable std::string measuredText_;
    mutable const FontFamily* measuredFont_ = nullptr;
    mutable int measuredSize_ = -1;
    mutable Vec2 measured_;
};

const char* TextAlignmentName(TextAlignment alignment);

template <>
struct FieldTraits<TextAlignment> {
    static void Load(const nlohmann::json& v, TextAlignment& f, LoadContext& c);
    static nlohmann::json Save(const TextAlignment& f) { return TextAlignmentName(f); }
    static void Copy(const TextAlignment& from, TextAlignment& to, const CopyContext&) { to = from; }
};

}  // namespace engine
