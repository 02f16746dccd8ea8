// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/border_control.h"

#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Deals with objects that leave the view, or that were never in it. OnFrame counts unseen frames
// after activation and calls OnLeftView at the limit, so both cases share one reaction.
STARWRAP_COMPONENT(BorderControl);

void BorderControl::Visit(engine::Fields& f) { f("behaviour", behaviour); }

namespace {
constexpr int UNSEEN_LIMIT = 2;
}  // namespace

// A reused object must start a fresh count, or the -1 from its last life would switch the check
// off.
void BorderControl::OnActivate() { _unseenFrames = 0; }

void BorderControl::OnFrame() {
    if (behaviour == Reappear || _unseenFrames < 0) return;
    auto* renderer = Get<engine::Renderer>();
    // An object without a renderer is treated as seen, so the count does not remove it.
    if (!renderer || renderer->seen()) {
        _unseenFrames = -1;
        return;
    }
    if (++_unseenFrames >= UNSEEN_LIMIT) OnLeftView();
}

void BorderControl::OnLeftView() {
    engine::SceneObject& self = object();
    if (!self.activeInScene()) return;
    switch (behaviour) {
        case Destroy: world().Destroy(&self); break;
        case Deactivate: self.SetActivated(false); break;
        // Mirrored through the world origin: out at the upper right, back at the lower left.
        case Reappear: self.SetPosition(-self.position()); break;
    }
}

}  // namespace Kite
