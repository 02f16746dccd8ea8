// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/art_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/sprite.h"
#include "engine/render/text_image.h"
#include "engine/scene/world.h"

namespace app {
namespace {
// The heights must add up within a cell: 4 pixels of gap, the box's 108 and 34 down to the second
// label's bottom make 146 of the 155. Larger labels or a taller box need a taller cell, or the
// text runs into the row below.
constexpr int kColumns = 11, kCellWidth = 140, kCellHeight = 155;
constexpr int kBox = 124, kBoxHeight = 108;  // the square each sprite is fitted into
constexpr int kLabelPixels = 12;

using engine::Painter;
using engine::Vec2;

// Corners run counter-clockwise from the bottom left, with y pointing up.
Painter::Quad Rect(float left, float bottom, float width, float height) {
    return {Vec2{left, bottom}, Vec2{left + width, bottom}, Vec2{left + width, bottom + height},
            Vec2{left, bottom + height}};
}

void DrawLabel(Painter& painter, const std::string& text, float centreX, float bottom, engine::Color colour) {
    engine::TextImage label;
    if (!label.Update(text, nullptr, kLabelPixels, engine::TextImage::Align::Center)) return;
    const Vec2 size = label.size();
    // Rounding starts the text on a whole pixel: a 45-pixel label centred on 70 would begin at
    // 47.5 and is moved to 48.
    painter.DrawImage(label.image(), Rect(std::round(centreX - size.x / 2), bottom - label.below(), size.x, size.y),
                      colour);
}

// One cell, its top-left corner at column x and `top` pixels up from the bottom.
void DrawCell(Painter& painter, const engine::Sprite& sprite, float x, float top) {
    const float boxLeft = x + (kCellWidth - kBox) / 2.f, boxBottom = top - 4 - kBoxHeight;
    painter.FillQuad(Rect(boxLeft, boxBottom, kBox, kBoxHeight), {0.09f, 0.1f, 0.17f, 1});
    // Shrunk to fit, never enlarged: small sprites show at the size the game draws them from.
    const float w = static_cast<float>(sprite.width()), h = static_cast<float>(sprite.height());
    // The box keeps 2 pixels free on each side. A 240x52 sprite gets min(1, 120/240, 104/52) = 0.5
    // and is drawn at 120x26.
    const float scale = std::min({1.f, (kBox - 4) / w, (kBoxHeight - 4) / h});
    const float drawnW = std::round(w * scale), drawnH = std::round(h * scale);
    painter.DrawSprite(sprite,
                       Rect(std::round(boxLeft + (kBox - drawnW) / 2), std::round(boxBottom + (kBoxHeight - drawnH) / 2),
                            drawnW, drawnH),
                       {1, 1, 1, 1}, engine::Material::Kind::Normal);
    const float centre = x + kCellWidth / 2.f;
    DrawLabel(painter, sprite.name(), centre, boxBottom - 4 - kLabelPixels - 3, {0.85f, 0.88f, 0.95f, 1});
    DrawLabel(painter, std::to_string(sprite.width()) + "x" + std::to_string(sprite.height()), centre,
              boxBottom - 2 * (kLabelPixels + 3) - 4, {0.6f, 0.65f, 0.75f, 1});
}
}  // namespace

bool WriteArtSheet(engine::World& world, const std::string& file) {
    bool allLoaded = true;
    std::vector<const engine::Sprite*> sprites;
    for (const std::string& name : world.assets().List("sprites", {".svg", ".png"})) {  // sorted, each once
        std::string error;
        // A failed sprite does not stop the sheet; allLoaded carries the failure to the return
        // value.
        if (const engine::Sprite* sprite = world.assets().Get<engine::Sprite>(name, &error))
            sprites.push_back(sprite);
        else
            engine::Log::Error("art sheet: " + error), allLoaded = false;
    }
    engine::Sprite::FinishRasters(world.assets());
    if (sprites.empty()) {
        engine::Log::Error("art sheet: no sprites in the asset folders");
        return false;
    }
    // Rounds up so that a part-filled last row still counts: 23 sprites take 3 rows, 22 take 2.
    const int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
    engine::OffscreenTarget target(kColumns * kCellWidth, rows * kCellHeight);
    Painter& painter = target.painter();
    painter.BeginFrame({0.03f, 0.035f, 0.07f, 1});
    for (size_t i = 0; i < sprites.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // Rows fill from the top while y counts from the bottom, hence rows - row. With 3 rows,
        // sprite 12 lands in column 1, row 1: x 140, top 310.
        DrawCell(painter, *sprites[i], static_cast<float>(column * kCellWidth),
                 static_cast<float>((rows - row) * kCellHeight));
    }
    painter.EndFrame();
    // Saving comes first in the condition, so the sheet is still written when a sprite failed to
    // load.
    return painter.SavePng(file) && allLoaded;
}

}  // namespace app
