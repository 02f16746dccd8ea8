// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"

namespace engine {
class ComponentType;
}

// Opens the store's rating page. Offline at creation, the button stays in sight but takes
// no clicks (a network that comes back later does not change that); outside a phone build
// it is not shown at all.
class RateButton : public engine::Component {
public:
    std::string rateURL;
    engine::Ref<engine::Button> button;  // the button on the same object when not authored

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void RateApp();
};
