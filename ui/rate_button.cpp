// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rate_button.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Sends the player to rateURL when RateApp is called by its bound name; the network is checked
// once, at creation.
STARWRAP_COMPONENT(RateButton);

void RateButton::Describe(engine::ComponentType& type) { type.Bind("RateApp", &RateButton::RateApp); }

void RateButton::Visit(engine::Fields& f) { f("rateURL", rateURL)("button", button); }

void RateButton::OnCreate() {
    // An authored button wins; with neither found, RateApp still works.
    if (!button) button = Get<engine::Button>();
    if (!button) return;
    if (!world().services().NetworkReachable()) button->SetInteractable(false);
}

void RateButton::RateApp() {
    if (!rateURL.empty()) world().services().OpenUrl(rateURL);
}
