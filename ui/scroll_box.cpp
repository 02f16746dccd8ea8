// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scroll_box.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/services.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/interface_text.h"

STARWRAP_COMPONENT(ScrollBox);

namespace {
// How hard a drag pushes the page, how fast the push dies away, and what is left of it
// after bouncing off an end.
constexpr float DRAG = 10;
constexpr float DAMPING = 0.99f;
constexpr float BOUNCE = 0.05f;
// An arrow scrolls this part of the box; the page glides to a place the keys ask for at this
// rate (a part of the way a second), and keeps a focused item this far inside its window.
constexpr float KEY_STEP = 0.4f;
constexpr float AIM_RATE = 12;
constexpr float FOCUS_MARGIN = 12;
}  // namespace

void ScrollBox::Describe(engine::ComponentType& type) { type.Bind("SetPosition", &ScrollBox::SetPosition); }

void ScrollBox::Visit(engine::Fields& f) {
    f("assetBank", assetBank)("script", script)("touchScript", touchScript)("start", start)("lineBreak", lineBreak)("allCaps", allCaps);
    f("horizontal", horizontal)("vertical", vertical);
    f.Runtime("content", content).Runtime("contentHeight", contentHeight);
    f.Runtime("_previous", _previous).Runtime("_speed", _speed).Runtime("_aim", _aim).Runtime("_aiming", _aiming);
}

void ScrollBox::OnCreate() {
    _rectTransform = &engine::InterfaceRect::Of(object());
    _size = _rectTransform->size();
    // A copied box brings its old items along; the script builds them anew.
    if (content) world().Destroy(content.get());
    content = &world().CreateObject("Content", &object());
}

// A page under a closed tab is built a frame later: its texts would otherwise add to the
// frame that puts the whole screen in place.
void ScrollBox::OnFirstFrame() {
    const engine::Canvas* canvas = engine::Canvas::Above(object());
    _unbuilt = canvas && !canvas->enabled();
    if (_unbuilt) _firstFrame = world().clock().frame;
    else _Build();
}

void ScrollBox::_Build() {
    _unbuilt = false;
    _running = touchScript && world().services().IsDevice() ? touchScript : script;
    if (_running && _ExecuteScript(_running->text()) == _Run::EndStartUp) return;
    _previous = engine::Vec3(world().input().pointerPosition());
    if (!start.empty()) SetPosition(start);
}

void ScrollBox::OnFrame() {
    if (_unbuilt && world().clock().frame != _firstFrame) _Build();
    if (!content || _unbuilt) return;
    engine::Input& input = world().input();
    float dt = static_cast<float>(world().clock().frameSeconds);
    if (input.pointerHeld() && _Over()) {
        engine::Vec3 p(input.pointerPosition());
        if (_previous == engine::Vec3()) _previous = p;
        _speed = _speed + (p - _previous) * (DRAG * dt);
        _previous = p;
        _aiming = false;
    } else {
        _previous = {};
    }
    _FollowFocus();
    if (_Aim(dt)) return;
    if (!horizontal) _speed.x = 0;
    if (!vertical) _speed.y = 0;
    content->SetPosition(content->position() + engine::Vec3(_speed.x, _speed.y, 0));
    engine::Vec3 local = content->relativePosition();
    if (local.y < 0) {
        content->SetRelativePosition({local.x, 0, local.z});
        _speed = _speed * -BOUNCE;
    }
    local = content->relativePosition();
    float lowest = _Lowest();
    if (local.y > lowest) {
        content->SetRelativePosition({local.x, lowest, local.z});
        _speed = _speed * -BOUNCE;
    }
    _speed = _speed * (1 / (1 + DAMPING * dt));
}

bool ScrollBox::TakeArrow(engine::Vec2 way) {
    if (!content || !vertical || way.y == 0) return false;
    const float now = _aiming ? _aim : content->relativePosition().y;
    const float to = std::clamp(now - way.y * KEY_STEP * _size.y, 0.0f, std::max(0.0f, _Lowest()));
    if (std::abs(to - now) < 1) return false;
    _aim = to;
    _aiming = true;
    return true;
}

void ScrollBox::_FollowFocus() {
    engine::InterfaceSystem* ui = engine::InterfaceSystem::Of(world());
    engine::SceneObject* item = ui ? ui->focused() : nullptr;
    if (!item || item->parent() != content.get()) return;
    const float y = content->relativePosition().y + item->relativePosition().y;
    const float half = engine::InterfaceRect::Of(*item).height() / 2, room = _size.y / 2 - FOCUS_MARGIN;
    float shift = 0;
    if (y + half > room) shift = room - (y + half);
    else if (y - half < -room) shift = -room - (y - half);
    if (shift == 0) return;
    _aim = std::clamp(content->relativePosition().y + shift, 0.0f, std::max(0.0f, _Lowest()));
    _aiming = true;
}

bool ScrollBox::_Aim(float dt) {
    if (!_aiming) return false;
    engine::Vec3 at = content->relativePosition();
    const float step = (_aim - at.y) * std::min(1.0f, AIM_RATE * dt);
    if (std::abs(_aim - at.y) < 0.5f) _aiming = false;
    content->SetRelativePosition({at.x, _aiming ? at.y + step : _aim, at.z});
    _speed = {};
    return true;
}

// The page keeps its sideways place: only the line's height decides where it scrolls to.
void ScrollBox::SetPosition(const std::string& name) {
    if (!content) return;
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::SceneObject* child = content->child(i);
        // The first child with the name decides; if none has it, or that child has no text, the
        // page stays put.
        if (child->name() != name) continue;
        auto* text = child->Get<engine::InterfaceText>();
        if (!text) return;
        engine::Vec3 at = child->relativePosition();
        engine::Vec3 now = content->relativePosition();
        // A line at y -500 with font size 40 in a box 400 high puts the page at 500 + 200 - 20 =
        // 680. The next OnFrame brings a place beyond the ends back into range.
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
    engine::Log::Warning("content script \"" + (_running ? _running->name() : std::string()) + "\" (" + object().Path() +
                         ")" + where + ": " + problem);
}
