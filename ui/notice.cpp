// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/notice.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_text.h"

STARWRAP_COMPONENT(Notice);

namespace {
// Above every other canvas, the faders' included: a fade to black must not hide it.
constexpr int kDrawOrder = 1000;
constexpr float kPadding = 14, kTopMargin = 12;
constexpr float kBackdropAlpha = 0.8f;

// Centred at the top of the screen, its top `below` reference pixels under the top edge.
engine::SceneObject& Anchored(engine::World& world, const char* name, engine::SceneObject& parent, float below) {
    engine::SceneObject& o = world.CreateObject(name, &parent);
    auto& rect = engine::InterfaceRect::Of(o);
    rect.anchorLow = rect.anchorHigh = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.SetAnchorOffset({0, -below});
    return o;
}
}  // namespace

void Notice::Show(engine::World& world, const std::string& text) {
    if (!instance(world)) {
        engine::SceneObject& root = world.CreateObject("Notice");
        root.SetSurvivesLoads(true);
        root.Add<engine::Canvas>().drawOrder = kDrawOrder;
        root.Add<Notice>();
    }
    if (Notice* notice = instance(world)) notice->_Say(text);
}

void Notice::Visit(engine::Fields& f) { f.Runtime("_left", _left); }

void Notice::OnCreate() {
    engine::SceneObject& backdrop = Anchored(world(), "Backdrop", object(), kTopMargin);
    _backdrop = &backdrop.Add<engine::Image>();
    _backdrop->takesPointer = false;
    engine::SceneObject& line = Anchored(world(), "Text", object(), kTopMargin + kPadding / 2);
    _text = &line.Add<engine::InterfaceText>();
    _text->fontSize = kFontSize;
    _text->takesPointer = false;
    object().SetActivated(false);
}

void Notice::_Say(const std::string& text) {
    if (!_text || !_backdrop) return;
    _text->SetText(text);
    const engine::Vec2 size = _text->PreferredSize();
    engine::InterfaceRect::Of(_text->object()).SetSize(size);
    engine::InterfaceRect::Of(_backdrop->object()).SetSize({size.x + 2 * kPadding, size.y + kPadding});
    _left = kSeconds;
    _SetAlpha(1);
    object().SetActivated(true);
}

void Notice::OnFrame() {
    // Time on the frame's own clock, so a notice also runs out while the game is paused.
    _left -= static_cast<float>(world().clock().frameSeconds);
    if (_left <= 0) {
        object().SetActivated(false);
        return;
    }
    _SetAlpha(std::min(1.0f, _left / kFadeSeconds));
}

void Notice::_SetAlpha(float alpha) {
    _text->color = {1, 1, 1, alpha};
    _backdrop->color = {0.02f, 0.03f, 0.08f, kBackdropAlpha * alpha};
}
