// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instantiator.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(Instantiator);

void Instantiator::Visit(engine::Fields& f) { f("instantiate", instantiate)("instantiateOnce", instantiateOnce); }

void Instantiator::OnCreate() {
    std::vector<std::string>& copiedOnce = _instantiated(world());
    std::vector<engine::Ref<engine::SceneObject>>& copies = Instantiated(world());
    for (const auto& templ : instantiateOnce) {
        if (!templ) continue;
        const std::string& name = templ->name();
        // Names are compared, so a second template sharing a name is skipped even if it is a
        // different object.
        if (std::find(copiedOnce.begin(), copiedOnce.end(), name) != copiedOnce.end()) continue;
        // The name is recorded before copying, so a template whose copy comes back null is not
        // tried again until Reset.
        copiedOnce.push_back(name);
        engine::SceneObject* copy = world().Copy(*templ);
        if (!copy) continue;
        copy->SetSurvivesLoads(true);
        copies.emplace_back(copy);
    }
    for (const auto& templ : instantiate) {
        if (!templ) continue;
        if (engine::SceneObject* copy = world().Copy(*templ)) copies.emplace_back(copy);
    }
}

// Only the names are forgotten. Copies already made stay in the world and in the Instantiated
// list, so the next Instantiator adds new ones beside them.
void Instantiator::Reset(engine::World& world) { _instantiated(world).clear(); }

}  // namespace Kite
