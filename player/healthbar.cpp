// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/healthbar.h"

#include <algorithm>

#include "core/find_active.h"
#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_rect.h"

// Shows a value against a maximum by setting the width of a mask over a full-width bar. Set looks
// up both children again on each call, and a missing part or a maximum of 0 or less leaves the
// last width standing.
STARWRAP_COMPONENT(Healthbar);

Healthbar* Healthbar::Find(engine::World& world, const std::string& name) {
    return Kite::FindActive<Healthbar>(world, name);
}

void Healthbar::Set(int value, int max) {
    engine::SceneObject* mask = object().Find("Mask");
    engine::SceneObject* bar = mask ? mask->Find("Bar") : nullptr;
    engine::InterfaceRect* maskRect = mask ? mask->Get<engine::InterfaceRect>() : nullptr;
    engine::InterfaceRect* barRect = bar ? bar->Get<engine::InterfaceRect>() : nullptr;
    if (!maskRect || !barRect || max <= 0) {
        if (Kite::ReportOnce::First(world(), this, "incomplete"))
            engine::Log::Warning(object().Path() +
                                 ": a Healthbar needs a child \"Mask\" with a child \"Bar\", both with an "
                                 "InterfaceRect, and a maximum above 0; the bar stays as it is");
        return;
    }
    float v = static_cast<float>(std::clamp(value, 0, max));
    // Divides by the value that one unit of width stands for: 30 of 120 on a bar 200 wide gives 30
    // / 0.6 = 50. The bar's width is only read, so repeated calls do not compound.
    maskRect->SetWidth(v / (static_cast<float>(max) / barRect->width()));
}
