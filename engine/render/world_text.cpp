// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {
// Sizes a text in world units and paints it as a rasterised image. Measuring uses this one fixed
// pixel size, so the world size does not depend on the camera. Draw rasterises at the size the
// camera calls for and centres that image on the box from bounds().
constexpr int kMeasurePixels = 64;
}

STARWRAP_COMPONENT(WorldText);

void WorldText::Visit(Fields& f) {
    f("text", text)("font", font)("fontSize", fontSize)("color", color)("alignment", alignment)(
        "outlineColor", outlineColor)("outlineWidth", outlineWidth);
    VisitRendererFields(f);
}

void WorldText::OnCreate() { TextImage::Prepare(font, kMeasurePixels); }

void WorldText::Prepare(const std::string& shown) const { TextImage::Measure(shown, font, kMeasurePixels); }

Vec2 WorldText::WorldSize() const {
    if (text != measuredText_ || font != measuredFont_ || fontSize != measuredSize_) {
        measuredText_ = text, measuredFont_ = font, measuredSize_ = fontSize;
        Vec2 px = TextImage::Measure(text, font, kMeasurePixels);
        float lineHeight = TextImage::Measure("Ag", font, kMeasurePixels).y;
        float k = lineHeight > 0 ? fontSize / lineHeight : 0;
        worldSize_ = px * k;
    }
    return worldSize_;
}

Bounds WorldText::bounds() const {
    Vec2 size = WorldSize();
    Vec3 scale = object().worldScale();
    Vec3 centre = object().position();
    // At alignment 0 the left edge sits on the object: at x 10, width 4 and scale 1, the centre
    // moves to 12 and the box spans 10 to 14.
    float shift = alignment == 0 ? 0.5f : (alignment == 2 ? -0.5f : 0.0f);
    centre.x += shift * size.x * scale.x;
    return {centre, {size.x * std::abs(scale.x), size.y * std::abs(scale.y), 0}};
}

void WorldText::Draw(Painter& painter, const Camera& camera) const {
    Vec3 scale = object().worldScale();
    int pixels = static_cast<int>(std::lround(fontSize * std::abs(scale.y) * camera.unitPixels()));
    auto align = static_cast<TextImage::Align>(std::clamp(alignment, 0, 2));
    if (pixels < 1 || !image_.Update(text, font, pixels, align)) return;
    Bounds box = bounds();
    Vec2 lo = camera.WorldToScreen(box.min()), hi = camera.WorldToScreen(box.max());
    // Centre the rasterised text on the measured box; rounding may make it a pixel larger.
    const float below = image_.below();
    // The strip of height below stays out of the centring and hangs under the box: a 50 pixel
    // image with 10 below, centred on y 300, runs from 270 to 320.
    Vec2 mid = (lo + hi) * 0.5f, half = (image_.size() - Vec2{0, below}) * 0.5f;
    const float bottom = mid.y - half.y - below;
    Painter::Quad quad = {Vec2{mid.x - half.x, bottom}, Vec2{mid.x + half.x, bottom},
                          Vec2{mid.x + half.x, mid.y + half.y}, Vec2{mid.x - half.x, mid.y + half.y}};
    if (outlineColor.a > 0) DrawOutline(painter, quad, pixels);
    painter.DrawImage(image_.image(), quad, color, materialKind());
}

void WorldText::DrawOutline(Painter& painter, const Painter::Quad& quad, int pixels) const {
    // The letters' image stamped in the rim's colour at eight points round the text.
    static constexpr Vec2 kRound[] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                      {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    // At least one pixel, so small text keeps its rim: a share of 0.07 at 10 pixels gives 0.7,
    // raised to 1.
    const float width = std::max(1.0f, outlineWidth * static_cast<float>(pixels));
    Color rim = outlineColor;
    rim.a *= color.a;
    for (Vec2 direction : kRound) {
        Vec2 step = direction * width;
        Painter::Quad moved = {quad[0] + step, quad[1] + step, quad[2] + step, quad[3] + step};
        painter.DrawImage(image_.image(), moved, rim, materialKind());
    }
}

}  // namespace engine
