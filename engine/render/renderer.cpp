// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/renderer.h"

#include "engine/scene/fields.h"

namespace engine {
namespace {
// Keeps one list of the live renderers, where each knows its own slot and so leaves without a
// search, and hands out rising serials that settle ties in drawing order.
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
uint64_t NextSerial() {
    static uint64_t made = 0;
    return ++made;
}
}  // namespace

Renderer::Renderer() {
    serial_ = NextSerial();
    index_ = Registry().size();
    Registry().push_back(this);
}

Renderer& Renderer::operator=(const Renderer& other) {
    Component::operator=(other);
    drawOrder = other.drawOrder;
    material = other.material;
    visible_ = other.visible_;
    // index_ is not copied: it must go on naming this object's own slot, or the destructor would
    // overwrite another's.
    serial_ = NextSerial();
    return *this;
}

Renderer::~Renderer() {
    // Swap-remove keeps destruction O(1) with thousands of renderers alive.
    auto& all = Registry();
    // With five alive and slot 1 dying, the renderer in slot 4 moves to 1 and takes that index;
    // the last one dying is just written over itself and popped.
    Renderer* last = all.back();
    all[index_] = last;
    last->index_ = index_;
    all.pop_back();
}

const std::vector<Renderer*>& Renderer::all() { return Registry(); }

bool Renderer::SeenIn(const std::vector<Camera::Sight>& sights) const {
    // Worked out once for all the sights; with none, the answer is false.
    const Bounds box = bounds();
    for (const Camera::Sight& sight : sights)
        if (sight.Sees(box)) return true;
    return false;
}

void Renderer::VisitRendererFields(Fields& f) { f("drawOrder", drawOrder)("material", material); }

}  // namespace engine
