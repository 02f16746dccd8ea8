// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view_cover.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(ViewCover);

void ViewCover::Visit(engine::Fields& f) { f("overscan", overscan); }

// The larger ratio wins, so both directions are covered: a 10 by 20 view with overscan 0.75 and a
// 5 by 5 sprite gives max(2.3, 4.3) = 4.3.
void ViewCover::Fit() {
    const engine::Camera* camera = engine::Camera::Primary(world());
    const auto* renderer = Get<engine::SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite) return;
    const engine::Vec2 size = renderer->sprite->worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const engine::Bounds view = camera->ViewBounds();
    // The view's size alone, not where a shake has put it this frame: the overscan covers that.
    const float scale = std::max((view.size.x + 2 * overscan) / size.x, (view.size.y + 2 * overscan) / size.y);
    const engine::Vec3 now = object().relativeScale();
    if (now.x != scale || now.y != scale) object().SetRelativeScale({scale, scale, now.z});
}

}  // namespace Kite
