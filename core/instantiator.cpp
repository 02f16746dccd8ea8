// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instantiator.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(Instantiator);

std::vector<engine::Ref<engine::SceneObject>> Instantiator::Instantiated;

// The reset is registered from the definition's initialiser, where the private list is in reach.
std::vector<std::string> Instantiator::_instantiated = [] {
    engine::Statics::Add("Instantiator._instantiated", [] { _instantiated.clear(); },
                         [] { return nlohmann::json(_instantiated); });
    engine::Statics::Add("Instantiator.Instantiated", [] { Instantiated.clear(); },
                         [] { return nlohmann::json(Instantiated.size()); });
    return std::vector<std::string>{};
}();

void Instantiator::Visit(engine::Fields& f) { f("instantiate", instantiate)("instantiateOnce", instantiateOnce); }

void Instantiator::OnCreate() {
    for (const auto& templ : instantiateOnce) {
        if (!templ) continue;
        const std::string& name = templ->name();
        if (std::find(_instantiated.begin(), _instantiated.end(), name) != _instantiated.end()) continue;
        _instantiated.push_back(name);
        engine::SceneObject* copy = world().Copy(*templ);
        if (!copy) continue;
        copy->SetSurvivesLoads(true);
        Instantiated.emplace_back(copy);
    }
    for (const auto& templ : instantiate) {
        if (!templ) continue;
        if (engine::SceneObject* copy = world().Copy(*templ)) Instantiated.emplace_back(copy);
    }
}

void Instantiator::Reset() { _instantiated.clear(); }

}  // namespace Kite
