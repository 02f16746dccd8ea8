// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/camera_helpers.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Kite {

// Answers questions about what a camera sees and how large a renderer is, with empty or false
// results for null arguments, and computes the wrap at the screen edges.
engine::Bounds CameraHelpers::OrthographicBounds(const engine::Camera* camera) {
    if (!camera) return {};
    engine::Bounds view = camera->ViewBounds();
    view.center = camera->object().position();
    return view;
}

bool CameraHelpers::IsVisible(const engine::Renderer* renderer, const engine::Camera* camera) {
    return renderer && camera && camera->IsVisible(renderer->bounds());
}

engine::Vec2 CameraHelpers::WorldSize(const engine::Renderer* renderer) {
    if (!renderer) return {};
    engine::Vec3 extent = renderer->bounds().size;
    return {extent.x, extent.y};
}

// With W = 20 and w = 2, x = 11.5 wraps to -11: the right side then lies exactly on the left edge,
// and the strict comparisons keep it from wrapping straight back.
engine::Vec3 CameraHelpers::Wrap(engine::Vec3 p, const engine::Bounds& screen, engine::Vec2 size) {
    float W = screen.size.x, H = screen.size.y, w = size.x, h = size.y;
    if (p.x - w / 2 > W / 2) p.x = -W / 2 - w / 2;
    else if (p.x + w / 2 < -W / 2) p.x = W / 2 + w / 2;
    if (p.y - h / 2 > H / 2) p.y = -H / 2 - h / 2;
    else if (p.y + h / 2 < -H / 2) p.y = H / 2 + h / 2;
    return p;
}

}  // namespace Kite
