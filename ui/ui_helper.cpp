// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ui_helper.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"

// Hides before it shows, so an object in both lists ends up activated; unset references are
// skipped, and running it again gives the same result.
STARWRAP_COMPONENT(UIHelper);

void UIHelper::Describe(engine::ComponentType& type) { type.Bind("_Run", &UIHelper::_Run); }

void UIHelper::Visit(engine::Fields& f) { f("hide", hide)("show", show); }

void UIHelper::_Run() {
    for (const auto& o : hide)
        if (o) o->SetActivated(false);
    for (const auto& o : show)
        if (o) o->SetActivated(true);
}
