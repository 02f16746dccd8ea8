// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/render/sprite.h"
#include "engine/ui/interface_graphic.h"

namespace engine {

// A sprite stretched over the object's rectangle, tinted by colour; without a sprite, a
// plain rectangle of the colour.
class Image final : public InterfaceGraphic {
public:
    const Sprite* sprite = nullptr;
    // Keep the sprite's proportions: the largest centred box of its aspect inside the rectangle.
    bool keepAspect = false;

    void Visit(Fields& f) override;
    void Draw(Painter& painter, const DrawState& state) override;

    // Sizes the rectangle to the sprite's pixel size.
    void SizeToSprite();
};

}  // namespace engine
