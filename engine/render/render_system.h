// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace engine {

class DrawLayer;
class Painter;
class Renderer;

// The visibility pass after each frame's destructions, and drawing a frame: every camera's
// renderers by sorting order, then the layers drawn over the world.
class RenderSystem final : public FrameSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    void AfterDestructions(World& world) override;
    void Draw(Painter& painter);

    void AddLayer(DrawLayer* layer);
    void RemoveLayer(DrawLayer* layer);
    static RenderSystem* Of(const World& world);

private:
    // The renderers the camera sees, in drawing order, into drawList_.
    void ListSeenBy(const Camera& camera);
    // Clears the frame, or frames the view of a screen too narrow or too wide.
    void BeginFrame(Painter& painter, const Screen& screen, const Camera& camera);

    World& world_;
    std::vector<DrawLayer*> layers_;
    std::vector<Renderer*> drawList_;
    std::vector<Ref<Renderer>> leftView_;  // kept so that its room is reused
    std::vector<Camera::Sight> sights_;    // the same
};

}  // namespace engine
