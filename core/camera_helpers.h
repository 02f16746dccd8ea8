#pragma once
#include "engine/math/bounds.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace Kite {

// Camera utilities many gameplay classes share.
class CameraHelpers {
public:
    // Centred on the camera, 2 × half-height tall and as wide as the screen's aspect makes it.
    static engine::Bounds OrthographicBounds(const engine::Camera* camera);
    static bool IsVisible(const engine::Renderer* renderer, const engine::Camera* camera);
};

}  // namespace Kite
