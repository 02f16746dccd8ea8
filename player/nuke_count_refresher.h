// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

namespace engine {
class ComponentType;
}

// Bound to interface events: shows the stored nuke stock on the controls' counter.
class NukeCountRefresher : public engine::Component {
public:
    static void Describe(engine::ComponentType& type);
    void RefreshNukeCount();
};
