// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/render_system.h"

#include <algorithm>
#include <map>

#include "engine/render/camera.h"
#include "engine/render/draw_layer.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
// The bands round a view narrower or wider than the game is laid out for.
constexpr Color kFrameColour{0.004f, 0.005f, 0.012f, 1};

bool SeenByAnyCamera(const Renderer& r, const std::vector<Camera::Sight>& sights) {
    return r.running() && r.HasContent() && r.SeenIn(sights);
}
}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
    world_.AddSystem(this);
    world_.Slot<RenderSystem*>() = this;
}

// Calls back into the world, so the world must outlive this system.
RenderSystem::~RenderSystem() {
    world_.RemoveSystem(this);
    world_.Slot<RenderSystem*>() = nullptr;
}

// Null both before a system was made for this world and after it was destroyed.
RenderSystem* RenderSystem::Of(const World& world) {
    RenderSystem* const* slot = world.FindSlot<RenderSystem*>();
    return slot ? *slot : nullptr;
}

void RenderSystem::AfterDestructions(World&) {
    leftView_.clear();
    // Room for every renderer to leave at once: the count grows only as objects are made.
    if (leftView_.capacity() < Renderer::all().size()) leftView_.reserve(2 * Renderer::all().size());
    // Looked up once a pass (the world finds them by type) and each view worked out once:
    // both are too dear for every renderer.
    sights_.clear();
    for (Camera* camera : Camera::Active(world_)) sights_.push_back(camera->sight());
    // Only the world's running renderers, and those stopped since the last pass, can change:
    // stored templates and pooled copies, most of the renderers, are neither.
    world_.ForEachTracked([this](Component& c) {
        auto& r = static_cast<Renderer&>(c);
        const bool seen = SeenByAnyCamera(r, sights_);
        if (r.visible_ && !seen) leftView_.emplace_back(&r);
        r.visible_ = seen;
        return r.running();
    });
    // Told in the order of Renderer::all(), as before: the order of the hooks is the run's.
    std::sort(leftView_.begin(), leftView_.end(), [](const Ref<Renderer>& a, const Ref<Renderer>& b) { return a->index_ < b->index_; });
    // Told after the pass so a handler that moves or deactivates things sees a settled state.
    for (auto& ref : leftView_) {
        if (!ref) continue;
        SceneObject& object = ref->object();
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            if (c->running()) c->OnLeftView();
        }
    }
}

void RenderSystem::Draw(Painter& painter) {
    // The covered edges are the host's to tell; the size is the painter's.
    const Screen screen = world_.screen() = Screen::Fit(painter.width(), painter.height(), world_.screen().covered);
    const auto& cameras = Camera::Active(world_);
    if (cameras.empty()) painter.BeginFrame({0, 0, 0, 1});
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* camera = cameras[i];
        ListSeenBy(*camera);
        if (i == 0) BeginFrame(painter, screen, *camera);
        for (Renderer* r : drawList_) r->Draw(painter, *camera);
    }
    for (DrawLayer* layer : layers_) layer->Draw(painter);
    painter.EndFrame();
}

void RenderSystem::BeginFrame(Painter& painter, const Screen& screen, const Camera& camera) {
    if (!screen.framed()) {
        painter.BeginFrame(camera.clearColor, !drawList_.empty() &&
                                                  drawList_.front()->Covers(camera, painter.width(), painter.height()));
        return;
    }
    painter.BeginFrame(kFrameColour);
    // The corners include the view's offset within the whole frame, so the quad is filled before
    // SetView.
    const Vec2 low{static_cast<float>(screen.viewX()), static_cast<float>(screen.viewY())};
    const Vec2 high = low + Vec2{static_cast<float>(screen.viewWidth()), static_cast<float>(screen.viewHeight())};
    painter.FillQuad({low, Vec2{high.x, low.y}, high, Vec2{low.x, high.y}}, camera.clearColor);
    painter.SetView(screen.viewX(), screen.viewY(), screen.viewWidth(), screen.viewHeight());
}

void RenderSystem::ListSeenBy(const Camera& camera) {
    drawList_.clear();
    world_.ForEachTracked([this, &camera](Component& c) {
        auto& r = static_cast<Renderer&>(c);
        if (r.running() && r.HasContent() && camera.IsVisible(r.bounds())) drawList_.push_back(&r);
        return true;
    });
    // Equal orders keep creation order, so what was made later draws on top.
    std::sort(drawList_.begin(), drawList_.end(), [](const Renderer* a, const Renderer* b) {
        return a->drawOrder != b->drawOrder ? a->drawOrder < b->drawOrder : a->serial() < b->serial();
    });
}

void RenderSystem::AddLayer(DrawLayer* layer) {
    layers_.push_back(layer);
    // Layers of equal order stay in the order they were added.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](DrawLayer* a, DrawLayer* b) { return a->layerOrder() < b->layerOrder(); });
}

void RenderSystem::RemoveLayer(DrawLayer* layer) { std::erase(layers_, layer); }

}  // namespace engine
