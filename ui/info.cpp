// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/info.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"

// Recolours a group of labels so that those reading a given name stand out, first for `start` and
// later through SetColor.
STARWRAP_COMPONENT(Info);

void Info::Describe(engine::ComponentType& type) { type.Bind("SetColor", &Info::SetColor); }

void Info::Visit(engine::Fields& f) { f("group", group)("color", color)("selectedColor", selectedColor)("start", start); }

void Info::OnCreate() { SetColor(start); }

void Info::SetColor(const std::string& name) {
    // Texts that match twice are both highlighted; a name nobody carries leaves the whole group in
    // the plain colour.
    for (const auto& text : group)
        if (text) text->color = text->text == name ? selectedColor : color;
}
