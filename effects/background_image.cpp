// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/background_image.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// Picks a background by the stored level index as the object is created, then scales the object so
// that the picture fills the primary camera's view, times `overhead`.
STARWRAP_COMPONENT(BackgroundImage);

void BackgroundImage::Visit(engine::Fields& f) { f("backgrounds", backgrounds)("overhead", overhead); }

void BackgroundImage::OnCreate() {
    engine::SceneObject& self = object();
    float scale = 1;
    auto* renderer = self.Get<engine::SpriteRenderer>();
    if (renderer && !backgrounds.empty()) {
        int n = static_cast<int>(backgrounds.size());
        // A stored index below zero still lands in the list.
        int level = world().preferences().Integer("levelIndex", 0);
        // The remainder of a negative number is negative or zero, so n is added before the second
        // one: with 4 backgrounds, level -1 gives -1, then 3, and level 5 gives 1.
        renderer->sprite = backgrounds[((level % n) + n) % n];
        if (renderer->sprite) scale = _CoverScale(*renderer->sprite);
    }
    // Multiplies the scale the object already has, so running this twice would enlarge it twice.
    self.SetRelativeScale(self.relativeScale() * (scale * overhead));
}

float BackgroundImage::_CoverScale(const engine::Sprite& sprite) const {
    const engine::Camera* camera = engine::Camera::Primary(world());
    engine::Vec2 size = sprite.worldSize();
    if (!camera || size.x <= 0 || size.y <= 0) return 1;
    float height = 2 * camera->halfHeight, width = height * camera->aspect();
    // The larger ratio covers both directions: a view 16 by 10 over a sprite 8 by 4 gives 2 and
    // 2.5, and 2.5 makes it 20 by 10.
    return std::max(width / size.x, height / size.y);
}

}  // namespace Kite
