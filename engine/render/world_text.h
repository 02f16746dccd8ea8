// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/font_family.h"
#include "engine/render/text_image.h"

namespace engine {

// Text in the world (floating score messages): fontSize is the line height in world units;
// the text sits on its object's position by its alignment, centred vertically.
class WorldText final : public Renderer {
public:
    std::string text;
    const FontFamily* font = nullptr;  // the default family when null
    float fontSize = 0.5f;
    Color color;
    int alignment = 1;  // 0 left, 1 centre, 2 right
    // A rim drawn round every letter so the text reads on any backdrop; none while its alpha
    // is 0. Its alpha is scaled by the text's, so a fading text fades its rim with it.
    Color outlineColor{0, 0, 0, 0};
    // The rim's width as a share of the line height.
    float outlineWidth = 0.07f;

    void Visit(Fields& f) override;
    void OnCreate() override;
    // Measures a text this one may show, so showing it later measures nothing anew.
    void Prepare(const std::string& shown) const;
    Bounds bounds() const override;
    void Draw(Painter& painter, const Camera& camera) const override;
    bool HasContent() const override { return !text.empty(); }

private:
    void DrawOutline(Painter& painter, const Painter::Quad& quad, int pixels) const;

    // Size in world units at scale 1, measured once per text, font and size.
    Vec2 WorldSize() const;

    mutable TextImage image_;
    mutable std::string measuredText_;
    mutable const FontFamily* measuredFont_ = nullptr;
    mutable float measuredSize_ = -1;
    mutable Vec2 worldSize_;
};

}  // namespace engine
