// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/ref.h"
#include "engine/ui/interface_rect.h"
#include "ui/link.h"

// A link on an interface text: it sizes the text's rectangle to the text once, after its
// first frame, so a click anywhere on the visible letters hits it. Later changes of the
// text keep that size.
class Textlink : public Link {
public:
    void OnAfterFrame() override;

private:
    engine::Ref<engine::InterfaceRect> _rectansform;
};
