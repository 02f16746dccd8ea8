// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/instance_list.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

// A menu tab. Every tab joins one shared list; choosing a tab shows the canvas whose name
// contains the tab's name, hides the other tabs' canvases, and leaves every tab but the
// chosen one clickable. A tab without a button takes no part.
class Tabs : public engine::Component {
public:
    static constexpr Kite::InstanceList<Tabs, "Tabs.tabs"> tabs{};

    static void Describe(engine::ComponentType& type);
    void OnCreate() override;
    void OnFirstFrame() override;
    void Response();

private:
    void _Set(const std::string& name);
    engine::Canvas* _GetCanvas(const std::string& name);
};
