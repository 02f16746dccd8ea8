// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

// Opens its address when its object is clicked. A press that travels before it is released
// was a drag of the page beneath, not a click.
class Link : public engine::Component, public engine::PointerHandler {
public:
    std::string link;

    void Visit(engine::Fields& f) override;
    void OnClick(const engine::PointerEvent& event) override;

    // Screen heights a press may travel and still be a click.
    static constexpr float CLICK_TRAVEL = 0.02f;
};
