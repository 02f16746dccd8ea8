#include "engine/ui/interface_system.h"

#include <algorithm>
#include <map>

#include "engine/platform/log.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_graphic.h"
#include "engine/ui/transparency_group.h"

namespace engine {
namespace {
bool Holds(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    for (auto& ref : chain)
        if (ref.get() == object) return true;
    return false;
}

// Shown: every canvas at or above the object is enabled, and there is one.
bool OnEnabledCanvas(const SceneObject& object) {
    bool any = false;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->Get<Canvas>()) {
            if (!canvas->running()) return false;
            any = true;
        }
    return any;
}
}  // namespace

InterfaceSystem::InterfaceSystem(World& world, RenderSystem& render) : world_(world), render_(render) {
    world_.AddSystem(this);
    render_.AddLayer(this);
    world_.Slot<InterfaceSystem*>() = this;
}

InterfaceSystem::~InterfaceSystem() {
    render_.RemoveLayer(this);
    world_.RemoveSystem(this);
    world_.Slot<InterfaceSystem*>() = nullptr;
}

InterfaceSystem* InterfaceSystem::Of(const World& world) {
    InterfaceSystem* const* slot = world.FindSlot<InterfaceSystem*>();
    return slot ? *slot : nullptr;
}

void InterfaceSystem::Refresh() {
    canvases_.clear();
    for (Canvas* canvas : Canvas::Active(world_))
        if (canvas->topLevel()) canvases_.push_back(canvas);
    // By order, equal orders keeping activation order. An insertion sort: a handful of
    // canvases, and unlike std::stable_sort it never allocates in the frame.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->drawOrder > canvases_[j]->drawOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    entries_.clear();
    for (Canvas* canvas : canvases_) {
        canvas->Place();
        Walk(canvas->object(), {}, 1, true, true, canvas->pixelScale(), true);
    }
    stale_ = false;
}

void InterfaceSystem::Walk(SceneObject& object, const InterfaceRect::Area& parent, float alpha, bool blocks,
                           bool interactable, float scale, bool top) {
    if (!object.activeInScene()) return;
    const auto& components = object.components();
    InterfaceRect* rect = nullptr;
    for (auto& owned : components) {
        Component* c = owned.get();
        const unsigned role = RoleOf(*c);
        if (role & kRect) {
            rect = static_cast<InterfaceRect*>(c);
        } else if (role & kCanvas) {
            if (!top && !c->running()) return;
        } else if ((role & kGroup) && c->running()) {
            auto* group = static_cast<TransparencyGroup*>(c);
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            blocks = blocks && group->blocksPointer;
            interactable = interactable && group->interactable;
        }
    }
    InterfaceRect::Area area;
    if (top) {
        area = InterfaceRect::AreaOf(object);
    } else if (rect) {
        rect->Place(parent);
        area = rect->AreaIn(parent);
    }
    for (auto& owned : components) {
        Component* c = owned.get();
        const unsigned role = RoleOf(*c);
        if (role & kGraphic) {
            auto* graphic = static_cast<InterfaceGraphic*>(c);
            if (graphic->running())
                entries_.push_back({graphic, area, alpha, scale, blocks && graphic->takesPointer, interactable});
        } else if ((role & kButton) && c->running()) {
            static_cast<Button*>(c)->ApplyTint(interactable);
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), area, alpha, blocks, interactable, scale, false);
}

unsigned InterfaceSystem::RoleOf(Component& component) {
    // Worked out once per type: every component of a type plays the same part.
    auto [at, added] = roles_.try_emplace(&component.type(), 0u);
    if (added)
        at->second = (dynamic_cast<InterfaceRect*>(&component) ? kRect : 0u) |
                     (dynamic_cast<Canvas*>(&component) ? kCanvas : 0u) |
                     (dynamic_cast<TransparencyGroup*>(&component) ? kGroup : 0u) |
                     (dynamic_cast<InterfaceGraphic*>(&component) ? kGraphic : 0u) |
                     (dynamic_cast<Button*>(&component) ? kButton : 0u);
    return at->second;
}

void InterfaceSystem::Draw(Painter& painter) {
    // The screen may have changed size since the frame ran.
    Refresh();
    painter.SetClip(nullptr);
    for (const Entry& e : entries_) e.graphic->Draw(painter, {e.alpha, e.canvasScale, e.area});
    // What the list points at may be gone by the next use.
    stale_ = true;
}

const InterfaceSystem::Entry* InterfaceSystem::EntryAt(Vec2 screen) {
    if (stale_) Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->target && it->area.Contains(it->graphic->rectangle().ScreenToLocalAsPlaced(screen))) return &*it;
    return nullptr;
}

SceneObject* InterfaceSystem::TargetAt(Vec2 screen) {
    stale_ = true;
    const Entry* e = EntryAt(screen);
    return e ? &e->graphic->object() : nullptr;
}

void InterfaceSystem::AfterInput(World&) {
    Refresh();
    for (const InputEvent& event : world_.input().events()) {
        switch (event.type) {
            case InputEvent::Type::PointerDown: Press(event.position, nullptr); break;
            case InputEvent::Type::PointerMove: {
                const Entry* e = EntryAt(event.position);
                Hover(e ? &e->graphic->object() : nullptr, event.position);
                break;
            }
            case InputEvent::Type::PointerUp: Release(event.position, nullptr); break;
            case InputEvent::Type::FocusLost: Cancel(); break;
            case InputEvent::Type::Click: ScriptedClick(event.path); break;
            default: break;
        }
    }
    // The frame runs next and may destroy what the list points at.
    stale_ = true;
}

SceneObject* InterfaceSystem::Receiver(PointerKind kind, SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        for (auto& owned : o->components()) {
            auto* handler = dynamic_cast<PointerHandler*>(owned.get());
            if (handler && owned->running() && handler->Handles(kind)) return o;
        }
    return nullptr;
}

bool InterfaceSystem::Interactable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (auto& owned : o->components())
            if (RoleOf(*owned) & kGroup) {
                auto* group = static_cast<TransparencyGroup*>(owned.get());
                if (group->running() && !group->interactable) return false;
            }
    return true;
}

void InterfaceSystem::Deliver(PointerKind kind, SceneObject* object, PointerEvent event) {
    // A release always arrives, so that held controls let go even when locked meanwhile.
    if (!object || (kind != PointerKind::Release && !Interactable(*object))) return;
    event.kind = kind;
    Ref<SceneObject> alive = object;
    for (size_t i = 0; alive && i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        auto* handler = dynamic_cast<PointerHandler*>(c);
        if (!handler || !c->running() || !handler->Handles(kind)) continue;
        switch (kind) {
            case PointerKind::Press: handler->OnPress(event); break;
            case PointerKind::Release: handler->OnRelease(event); break;
            case PointerKind::HoverStart: handler->OnHoverStart(event); break;
            case PointerKind::HoverEnd: handler->OnHoverEnd(event); break;
            case PointerKind::Click: handler->OnClick(event); break;
        }
    }
    // A handler may have shown, hidden or moved anything.
    stale_ = true;
}

void InterfaceSystem::Hover(SceneObject* target, Vec2 at) {
    nextChain_.clear();
    for (SceneObject* o = target; o; o = o->parent()) nextChain_.emplace_back(o);
    PointerEvent event{PointerKind::HoverStart, at, pressing_ ? pressPosition_ : at, target, pressed_.get()};
    // Left objects hear it deepest first, entered ones outermost first.
    for (auto& ref : hoverChain_)
        if (SceneObject* o = ref.get(); o && !Holds(nextChain_, o)) Deliver(PointerKind::HoverEnd, o, event);
    for (auto it = nextChain_.rbegin(); it != nextChain_.rend(); ++it)
        if (SceneObject* o = it->get(); o && !Holds(hoverChain_, o)) Deliver(PointerKind::HoverStart, o, event);
    std::swap(hoverChain_, nextChain_);
    hovered_ = target;
}

InterfaceSystem::Hit InterfaceSystem::HitAt(Vec2 at, SceneObject* forced) {
    if (forced) return {forced, Interactable(*forced)};
    if (const Entry* e = EntryAt(at)) return {&e->graphic->object(), e->interactable};
    return {nullptr, true};
}

void InterfaceSystem::Press(Vec2 at, SceneObject* forced) {
    if (pressing_) return;
    auto [hit, interactable] = HitAt(at, forced);
    Ref<SceneObject> target = hit;
    Hover(hit, at);
    pressing_ = true;
    pressPosition_ = at;
    SceneObject* down = target && interactable ? Receiver(PointerKind::Press, target.get()) : nullptr;
    SceneObject* click = target && interactable ? Receiver(PointerKind::Click, target.get()) : nullptr;
    pressed_ = down ? down : click;
    clickReceiver_ = click;
    if (down) Deliver(PointerKind::Press, down, {PointerKind::Press, at, at, target.get(), down});
}

void InterfaceSystem::Release(Vec2 at, SceneObject* forced) {
    auto [hit, interactable] = HitAt(at, forced);
    Ref<SceneObject> target = hit;
    Hover(hit, at);
    if (!pressing_) return;
    Ref<SceneObject> pressed = pressed_, click = clickReceiver_;
    pressing_ = false;
    pressed_ = nullptr;
    clickReceiver_ = nullptr;
    PointerEvent event{PointerKind::Release, at, pressPosition_, target.get(), pressed.get()};
    if (pressed) Deliver(PointerKind::Release, pressed.get(), event);
    if (click && target && interactable && Receiver(PointerKind::Click, target.get()) == click.get()) {
        event.target = target.get();
        Deliver(PointerKind::Click, click.get(), event);
    }
}

void InterfaceSystem::Cancel() {
    if (!pressing_) return;
    Ref<SceneObject> pressed = pressed_;
    pressing_ = false;
    pressed_ = nullptr;
    clickReceiver_ = nullptr;
    if (pressed) Deliver(PointerKind::Release, pressed.get(), {PointerKind::Release, pressPosition_, pressPosition_, nullptr, pressed.get()});
}

void InterfaceSystem::ScriptedClick(const std::string& path) {
    SceneObject* object = world_.FindPath(path);
    if (!object || !object->activeInScene()) {
        Log::Warning("click " + path + ": no active object at that path");
        return;
    }
    if (!OnEnabledCanvas(*object)) {
        Log::Warning("click " + path + ": not on an enabled canvas");
        return;
    }
    auto* rect = object->Get<InterfaceRect>();
    Vec2 at = rect ? rect->ScreenCenter() : object->position().xy();
    Ref<SceneObject> target = object;
    // A held press from the real pointer ends first: one press at a time.
    Cancel();
    Press(at, object);
    if (target) Release(at, target.get());
}

}  // namespace engine
