#include "core/camera_helpers.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Kite {

engine::Bounds CameraHelpers::OrthographicBounds(const engine::Camera* camera) {
    if (!camera) return {};
    engine::Bounds view = camera->ViewBounds();
    view.center = camera->object().position();
    return view;
}

bool CameraHelpers::IsVisible(const engine::Renderer* renderer, const engine::Camera* camera) {
    return renderer && camera && camera->IsVisible(renderer->bounds());
}

}  // namespace Kite
