// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tabs.h"

#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

// Treats the tabs as one group through the shared list: any tab's Response passes its object's
// name to _Set, which updates every listed tab. Object names are the only link between a tab and
// its canvas, so renaming either can break the pair.
STARWRAP_COMPONENT(Tabs);

void Tabs::Describe(engine::ComponentType& type) {
    type.Bind("Response", &Tabs::Response);
    Kite::ListWhileAlive<Tabs, tabs>(type);
}

void Tabs::OnCreate() {
    if (!object().Get<engine::Button>())
        engine::Log::Warning(object().Path() + ": a Tabs object needs a Button; this tab takes no part");
}

// Each tab does this, so one whose first frame comes later returns the whole menu to "Home".
void Tabs::OnFirstFrame() { _Set("Home"); }

void Tabs::Response() { _Set(object().name()); }

void Tabs::_Set(const std::string& name) {
    for (size_t i = 0; i < tabs(world()).size(); ++i) {
        engine::Button* button = tabs(world())[i]->object().Get<engine::Button>();
        if (!button) continue;
        bool chosen = button->object().name() == name;
        if (engine::Canvas* canvas = _GetCanvas(button->object().name())) canvas->SetEnabled(chosen);
        button->interactable = !chosen;
    }
}

engine::Canvas* Tabs::_GetCanvas(const std::string& name) {
    engine::Canvas* found = nullptr;
    world().ForEachObject([&](engine::SceneObject& o) {
        // The first match in visiting order wins: "Home" finds "HomeCanvas", but also any earlier
        // canvas containing "Home".
        if (found || !o.activeInScene()) return;
        engine::Canvas* canvas = o.Get<engine::Canvas>();
        if (canvas && o.name().find(name) != std::string::npos) found = canvas;
    });
    // The search runs again at every choice, so the warning is limited to one per name.
    if (!found && Kite::ReportOnce::First(world(), "Tabs: no canvas for " + name))
        engine::Log::Warning("no active canvas is named with the tab \"" + name + "\"; that tab shows nothing");
    return found;
}
