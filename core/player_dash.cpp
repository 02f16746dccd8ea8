// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/player_dash.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_rect.h"

// Measures the part of the screen taken up by the display's active direct children, as one box
// around all their corners.
STARWRAP_COMPONENT(PlayerDash);

PlayerDash::Area PlayerDash::ScreenArea() {
    Area area;
    bool any = false;
    for (size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject* display = object().child(i);
        if (!display->activeInScene()) continue;
        for (engine::Vec2 corner : engine::InterfaceRect::Of(*display).ScreenCorners()) {
            // The first corner replaces both ends of the box, because the empty area's starting
            // values of 1 and 0 would otherwise count as corners.
            area.low = any ? engine::Vec2{std::min(area.low.x, corner.x), std::min(area.low.y, corner.y)} : corner;
            area.high = any ? engine::Vec2{std::max(area.high.x, corner.x), std::max(area.high.y, corner.y)} : corner;
            any = true;
        }
    }
    return area;
}
