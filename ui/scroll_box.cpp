// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scroll_box.h"

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_text.h"

STARWRAP_COMPONENT(ScrollBox);

namespace {
// How hard a drag pushes the page, how fast the push dies away, and what is left of it
// after bouncing off an end.
constexpr float DRAG = 10;
constexpr float DAMPING = 0.99f;
constexpr float BOUNCE = 0.05f;
}  // namespace

void ScrollBox::Describe(engine::ComponentType& type) { type.Bind("SetPosition", &ScrollBox::SetPosition); }

void ScrollBox::Visit(engine::Fields& f) {
    f("assetBank", assetBank)("script", script)("start", start)("lineBreak", lineBreak)("allCaps", allCaps);
    f("horizontal", horizontal)("vertical", vertical);
    f.Runtime("content", content).Runtime("contentHeight", contentHeight);
    f.Runtime("_previous", _previous).Runtime("_speed", _speed);
}

void ScrollBox::OnCreate() {
    _rectTransform = &engine::InterfaceRect::Of(object());
    _size = _rectTransform->size();
    // A copied box brings its old items along; the script builds them anew.
    if (content) world().Destroy(content.get());
    content = &world().CreateObject("Content", &object());
}

void ScrollBox::OnFirstFrame() {
    if (script) _ExecuteScript(script->text());
    _previous = engine::Vec3(world().input().pointerPosition());
    if (!start.empty()) SetPosition(start);
}

void ScrollBox::OnFrame() {
    if (!content) return;
    engine::Input& input = world().input();
    float dt = static_cast<float>(world().clock().frameSeconds);
    if (input.pointerHeld() && _Over()) {
        engine::Vec3 p(input.pointerPosition());
        if (_previous == engine::Vec3()) _previous = p;
        _speed = _speed + (p - _previous) * (DRAG * dt);
        _previous = p;
    } else {
        _previous = {};
    }
    if (!horizontal) _speed.x = 0;
    if (!vertical) _speed.y = 0;
    content->SetPosition(content->position() + engine::Vec3(_speed.x, _speed.y, 0));
    engine::Vec3 local = content->relativePosition();
    if (local.y < 0) {
        content->SetRelativePosition({local.x, 0, local.z});
        _speed = _speed * -BOUNCE;
    }
    local = content->relativePosition();
    float lowest = contentHeight - _size.y;
    if (local.y > lowest) {
        content->SetRelativePosition({local.x, lowest, local.z});
        _speed = _speed * -BOUNCE;
    }
    _speed = _speed * (1 / (1 + DAMPING * dt));
}

// The page keeps its sideways place: only the line's height decides where it scrolls to.
void ScrollBox::SetPosition(const std::string& name) {
    if (!content) return;
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::SceneObject* child = content->child(i);
        if (child->name() != name) continue;
        auto* text = child->Get<engine::InterfaceText>();
        if (!text) return;
        engine::Vec3 at = child->relativePosition();
        engine::Vec3 now = content->relativePosition();
        content->SetRelativePosition({now.x, -at.y + _size.y / 2 - static_cast<float>(text->fontSize) / 2, now.z});
        _speed = {};
        return;
    }
}

bool ScrollBox::_Over() {
    return _rectTransform && _rectTransform->ContainsScreenPoint(world().input().pointerPosition());
}

void ScrollBox::_Report(int line, const std::string& problem) const {
    std::string where = line > 0 ? ", line " + std::to_string(line) : std::string();
    engine::Log::Warning("content script \"" + (script ? script->name() : std::string()) + "\" (" + object().Path() +
                         ")" + where + ": " + problem);
}
