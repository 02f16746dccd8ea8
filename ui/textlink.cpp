// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/textlink.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_text.h"

// Sizes the rectangle on the first call that finds both text and rectangle; the stored reference
// then makes later calls return early.
STARWRAP_COMPONENT(Textlink);

void Textlink::OnAfterFrame() {
    if (_rectansform) return;
    auto* text = Get<engine::InterfaceText>();
    auto* rect = Get<engine::InterfaceRect>();
    if (!text || !rect) return;
    _rectansform = rect;
    rect->SetSize(text->PreferredSize());
}
