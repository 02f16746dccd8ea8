// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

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
    // The x and y extents of a renderer's world box; (0, 0) without one.
    static engine::Vec2 WorldSize(const engine::Renderer* renderer);
    // The wrap-around at the screen edges, about the world origin: something of this size
    // wholly outside the screen comes back just outside the opposite edge and slides in.
    static engine::Vec3 Wrap(engine::Vec3 position, const engine::Bounds& screen, engine::Vec2 size);
};

}  // namespace Kite
