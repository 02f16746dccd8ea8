// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/interface_system.h"

#include <algorithm>
#include <map>

#include "engine/platform/log.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/focusable.h"
#include "engine/ui/interface_graphic.h"
#include "engine/ui/transparency_group.h"

namespace engine {
namespace {
// Lays out a world's canvases into one flat list of entries and serves both drawing and pointer
// input from it. Refresh rebuilds the list by walking the canvases from the lowest order up; Draw
// runs through it forwards and EntryAt searches it backwards, so what is drawn last is hit first.
// AfterInput turns input events into presses, releases, hovers and cancels, whose calls to
// handlers go through Deliver. The entries hold raw pointers, so stale_ is set wherever objects
// may change or go before the next use, and EntryAt and focusables rebuild the list when they find
// it set.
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
    // Cleared so that Of gives null, not a dangling pointer, while the world outlives the system.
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
    // Clearing a vector keeps its memory, so rebuilding a list of the same length does not
    // allocate.
    entries_.clear();
    focusables_.clear();
    for (Canvas* canvas : canvases_) {
        // Placed before the walk, which turns corners below the canvas into world positions
        // through its transform.
        canvas->Place();
        Inherited start;
        start.scale = canvas->pixelScale();
        start.clip = kEverything;
        Walk(canvas->object(), {}, start, true);
    }
    stale_ = false;
}

// Stands for "no clipping". Draw compares against this exact value to decide whether the painter
// needs a clip at all.
const InterfaceSystem::Box InterfaceSystem::kEverything{{-1e9f, -1e9f}, {1e9f, 1e9f}};

// Goes depth first, listing an object before its children and siblings in order, which makes the
// list the drawing order. `from` is passed by value, so what a group or clip area changes reaches
// this object and its subtree but not its siblings. The components are run through twice because a
// graphic's entry needs the area, alpha and clip that components after it may still affect.
void InterfaceSystem::Walk(SceneObject& object, const InterfaceRect::Area& parent, Inherited from, bool top) {
    if (!object.activeInScene()) return;
    const auto& components = object.components();
    InterfaceRect* rect = nullptr;
    bool clips = false;
    for (auto& owned : components) {
        Component* c = owned.get();
        const unsigned role = RoleOf(*c);
        if (role & kRect) {
            rect = static_cast<InterfaceRect*>(c);
        } else if (role & kCanvas) {
            // A nested canvas that is not running takes its whole subtree out of the drawing, the
            // hit tests and the focus list.
            if (!top && !c->running()) return;
        } else if ((role & kGroup) && c->running()) {
            auto* group = static_cast<TransparencyGroup*>(c);
            // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. The two flags below can only
            // be turned off on the way down, never on again.
            from.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            from.blocks = from.blocks && group->blocksPointer;
            from.interactable = from.interactable && group->interactable;
        } else if ((role & kClip) && c->running()) {
            clips = true;
        }
    }
    InterfaceRect::Area area;
    // A top canvas was already placed by Refresh, so its area is only read. An object with neither
    // role keeps an empty area at its origin, and its children are laid out around that.
    if (top) {
        area = InterfaceRect::AreaOf(object);
    } else if (rect) {
        rect->Place(parent);
        area = rect->AreaIn(parent);
    }
    // Must follow rect->Place, since the corners go through the object's transform. The clip also
    // applies to graphics on the clipping object itself.
    if (clips) from.clip = ClipOf(object, area, from.clip);
    for (auto& owned : components) {
        Component* c = owned.get();
        const unsigned role = RoleOf(*c);
        if (role & kGraphic) {
            auto* graphic = static_cast<InterfaceGraphic*>(c);
            if (graphic->running())
                entries_.push_back({graphic, area, from.alpha, from.scale, from.blocks && graphic->takesPointer,
                                    from.interactable, from.clip});
        } else if ((role & kButton) && c->running()) {
            // Handed over on each walk, so the tint follows the groups above without the button
            // having to look for them.
            static_cast<Button*>(c)->ApplyTint(from.interactable);
        } else if ((role & kFocusable) && c->running()) {
            focusables_.push_back(static_cast<Focusable*>(c));
        }
    }
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), area, from, false);
}

// The clip is an upright box, so a turned area clips to its bounding box: a square of side 100
// turned by 45 degrees clips to about 141 by 141.
InterfaceSystem::Box InterfaceSystem::ClipOf(const SceneObject& object, const InterfaceRect::Area& area,
                                             const Box& inherited) {
    // Starts inside out, so that the first corner sets both min and max.
    Box box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (Vec2 corner : {area.min, Vec2{area.max().x, area.min.y}, area.max(), Vec2{area.min.x, area.max().y}}) {
        Vec2 p = object.PointToWorld({corner.x, corner.y, 0}).xy();
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // Intersects with the clip from above. An own range of 0 to 100 within 50 to 200 leaves 50 to
    // 100. An own range of 0 to 40 gives min 50 and max 40, and raising max to 50 makes it empty,
    // so Contains fails for every point.
    box.min = {std::max(box.min.x, inherited.min.x), std::max(box.min.y, inherited.min.y)};
    box.max = {std::min(box.max.x, inherited.max.x), std::min(box.max.y, inherited.max.y)};
    // Nothing left: an empty box that still compares unequal to the whole screen.
    box.max = {std::max(box.max.x, box.min.x), std::max(box.max.y, box.min.y)};
    return box;
}

unsigned InterfaceSystem::RoleOf(Component& component) {
    // Worked out once per type, kept by the type's number: every component of a type plays
    // the same part.
    const size_t number = component.type().number();
    // The seven role flags add up to at most 127, so a stored role never equals kUnknown (128). A
    // type with no role is stored as 0 and is not worked out again either.
    if (number < roles_.size() && roles_[number] != kUnknown) return roles_[number];
    const unsigned role = (dynamic_cast<InterfaceRect*>(&component) ? kRect : 0u) |
                     (dynamic_cast<Canvas*>(&component) ? kCanvas : 0u) |
                     (dynamic_cast<TransparencyGroup*>(&component) ? kGroup : 0u) |
                     (dynamic_cast<InterfaceGraphic*>(&component) ? kGraphic : 0u) |
                     (dynamic_cast<Button*>(&component) ? kButton : 0u) |
                     (dynamic_cast<ClipArea*>(&component) ? kClip : 0u) |
                     (dynamic_cast<Focusable*>(&component) ? kFocusable : 0u);
    // Filling the gap with kUnknown leaves types with lower numbers to be worked out when they
    // first turn up.
    if (number >= roles_.size()) roles_.resize(number + 1, kUnknown);
    roles_[number] = static_cast<unsigned char>(role);
    return role;
}

void InterfaceSystem::Draw(Painter& painter) {
    // The screen may have changed size since the frame ran.
    Refresh();
    painter.SetClip(nullptr);
    // Points at the clip now set, so the painter is called only when it changes between
    // neighbouring entries. It points into entries_, which must not change during the loop.
    const Box* clip = &kEverything;
    for (const Entry& e : entries_) {
        if (!(e.clip == *clip)) {
            clip = &e.clip;
            if (*clip == kEverything) {
                painter.SetClip(nullptr);
            } else {
                Painter::Quad quad{clip->min, Vec2{clip->max.x, clip->min.y}, clip->max, Vec2{clip->min.x, clip->max.y}};
                painter.SetClip(&quad);
            }
        }
        e.graphic->Draw(painter, {e.alpha, e.canvasScale, e.area});
    }
    // The focus ring is drawn after all entries and must not inherit the last entry's clip.
    painter.SetClip(nullptr);
    focus_.Draw(painter, world_.clock().seconds);
    // What the list points at may be gone by the next use.
    stale_ = true;
}

// The result points into entries_ and is valid only until the next rebuild, so callers read what
// they need before any handler runs. Areas are in local space, hence the conversion of the point
// for each entry; Refresh has already placed everything, so the variant that skips placing will
// do.
const InterfaceSystem::Entry* InterfaceSystem::EntryAt(Vec2 screen, bool throughClips) {
    if (stale_) Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->target && (throughClips || it->clip.Contains(screen)) && it->area.Contains(it->graphic->rectangle().ScreenToLocalAsPlaced(screen))) return &*it;
    return nullptr;
}

const std::vector<Focusable*>& InterfaceSystem::focusables() {
    if (stale_) Refresh();
    return focusables_;
}

bool InterfaceSystem::Reachable(Focusable& control) {
    Vec2 clipMin, clipMax;
    return Reachable(control, clipMin, clipMax);
}

// Tests the centre with clips ignored, so a control scrolled out of its window still counts, while
// one covered by another target does not. The hit may be a graphic below the control, such as a
// label on it, so the search climbs from the hit. The clip outputs are written only when the
// answer is true.
bool InterfaceSystem::Reachable(Focusable& control, Vec2& clipMin, Vec2& clipMax) {
    SceneObject& object = control.object();
    if (!control.running() || !OnEnabledCanvas(object) || !Interactable(object)) return false;
    const Entry* e = EntryAt(InterfaceRect::Of(object).ScreenCenter(), true);
    for (SceneObject* o = e ? &e->graphic->object() : nullptr; o; o = o->parent())
        if (o == &object) {
            clipMin = e->clip.min;
            clipMax = e->clip.max;
            return true;
        }
    return false;
}

// May be called at any moment, when objects may have moved since the last layout, so the list is
// always rebuilt.
SceneObject* InterfaceSystem::TargetAt(Vec2 screen) {
    stale_ = true;
    const Entry* e = EntryAt(screen);
    return e ? &e->graphic->object() : nullptr;
}

void InterfaceSystem::AfterInput(World&) {
    Refresh();
    bool pointerPressed = false;
    for (const InputEvent& event : world_.input().events()) {
        // Counted before the range check, so a press by a pointer beyond the supported number
        // still reaches the focus.
        pointerPressed = pointerPressed || event.type == InputEvent::Type::PointerDown;
        // Keeps holds_[pointer] within bounds in Press and Release.
        if (event.pointer < 0 || event.pointer >= InputEvent::kMaxPointers) continue;
        switch (event.type) {
            case InputEvent::Type::PointerDown: Press(event.position, nullptr, event.pointer); break;
            case InputEvent::Type::PointerMove: {
                if (event.pointer != 0) break;
                const Entry* e = EntryAt(event.position);
                Hover(e ? &e->graphic->object() : nullptr, event.position);
                break;
            }
            case InputEvent::Type::PointerUp: Release(event.position, nullptr, event.pointer); break;
            case InputEvent::Type::FocusLost:
                // Held controls get their release, but no click follows.
                for (int pointer = 0; pointer < InputEvent::kMaxPointers; ++pointer) Cancel(pointer);
                break;
            case InputEvent::Type::Click: ScriptedClick(event.path); break;
            default: break;
        }
    }
    focus_.Take(world_.input(), pointerPressed);
    // The frame runs next and may destroy what the list points at.
    stale_ = true;
}

// Takes the nearest object upwards with a running handler for this kind. Locked groups are not
// considered here; Press, Release and Deliver check those.
SceneObject* InterfaceSystem::Receiver(PointerKind kind, SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        for (auto& owned : o->components()) {
            auto* handler = dynamic_cast<PointerHandler*>(owned.get());
            if (handler && owned->running() && handler->Handles(kind)) return o;
        }
    return nullptr;
}

// Asks the live groups instead of the entries, so the answer also holds between refreshes. One
// running group that is not interactable, at any height, locks everything below it.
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
    // A handler may destroy the object or change its components, so `alive` is tested before each
    // step, and the loop goes by index with the size read anew.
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

// Only the difference between the two chains is told. Moving from a label in a button in a panel
// to the bare panel ends the hover on the label, then on the button, and the panel hears nothing.
// The chains hold Refs because a handler may destroy objects that are still to be visited.
void InterfaceSystem::Hover(SceneObject* target, Vec2 at) {
    nextChain_.clear();
    for (SceneObject* o = target; o; o = o->parent()) nextChain_.emplace_back(o);
    const Hold& hold = holds_[0];
    // While the primary pointer is held, the event carries the point where the press began;
    // otherwise it carries the current point twice.
    PointerEvent event{PointerKind::HoverStart, at, hold.pressing ? hold.position : at, target, hold.pressed.get()};
    // Left objects hear it deepest first, entered ones outermost first.
    for (auto& ref : hoverChain_)
        if (SceneObject* o = ref.get(); o && !Holds(nextChain_, o)) Deliver(PointerKind::HoverEnd, o, event);
    for (auto it = nextChain_.rbegin(); it != nextChain_.rend(); ++it)
        if (SceneObject* o = it->get(); o && !Holds(hoverChain_, o)) Deliver(PointerKind::HoverStart, o, event);
    std::swap(hoverChain_, nextChain_);
}

// A forced object skips the search, so whatever covers it does not matter, but locked groups above
// it still count.
InterfaceSystem::Hit InterfaceSystem::HitAt(Vec2 at, SceneObject* forced) {
    if (forced) return {forced, Interactable(*forced)};
    if (const Entry* e = EntryAt(at)) return {&e->graphic->object(), e->interactable};
    return {nullptr, true};
}

void InterfaceSystem::Press(Vec2 at, SceneObject* forced, int pointer) {
    Hold& hold = holds_[pointer];
    // A second press of the same pointer without a release between is ignored.
    if (hold.pressing) return;
    auto [hit, interactable] = HitAt(at, forced);
    // Held as a Ref because the hover handlers called next may destroy the object that was hit.
    Ref<SceneObject> target = hit;
    if (pointer == 0) Hover(hit, at);
    // Set even when nothing was hit. Sliding from empty screen onto a button and letting go there
    // is then no click, as no click receiver was recorded.
    hold.pressing = true;
    hold.position = at;
    SceneObject* down = target && interactable ? Receiver(PointerKind::Press, target.get()) : nullptr;
    SceneObject* click = target && interactable ? Receiver(PointerKind::Click, target.get()) : nullptr;
    // Without a taker for the press, the click receiver counts as pressed and gets the release.
    hold.pressed = down ? down : click;
    hold.clickReceiver = click;
    // Sent last, so a handler that asks for pressed() already finds this hold.
    if (down) Deliver(PointerKind::Press, down, {PointerKind::Press, at, at, target.get(), down});
}

void InterfaceSystem::Release(Vec2 at, SceneObject* forced, int pointer) {
    auto [hit, interactable] = HitAt(at, forced);
    Ref<SceneObject> target = hit;
    if (pointer == 0) Hover(hit, at);
    Hold& hold = holds_[pointer];
    if (!hold.pressing) return;
    // Copied out and cleared before any handler runs, so handlers see the press as over.
    Ref<SceneObject> pressed = hold.pressed, click = hold.clickReceiver;
    hold.pressing = false;
    hold.pressed = nullptr;
    hold.clickReceiver = nullptr;
    PointerEvent event{PointerKind::Release, at, hold.position, target.get(), pressed.get()};
    if (pressed) Deliver(PointerKind::Release, pressed.get(), event);
    // Pressing a button's label and releasing on its icon still clicks, because both climb to the
    // same receiver. The release handler has run by now and may have destroyed either object,
    // hence the tests of both Refs.
    if (click && target && interactable && Receiver(PointerKind::Click, target.get()) == click.get()) {
        event.target = target.get();
        Deliver(PointerKind::Click, click.get(), event);
    }
}

// Ends a hold with a release at the point where it began and with no target. The hover chain is
// left as it is.
void InterfaceSystem::Cancel(int pointer) {
    Hold& hold = holds_[pointer];
    if (!hold.pressing) return;
    Ref<SceneObject> pressed = hold.pressed;
    hold.pressing = false;
    hold.pressed = nullptr;
    hold.clickReceiver = nullptr;
    if (pressed)
        Deliver(PointerKind::Release, pressed.get(), {PointerKind::Release, hold.position, hold.position, nullptr, pressed.get()});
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
    Tap(*object);
}

void InterfaceSystem::Tap(SceneObject& object) {
    auto* rect = object.Get<InterfaceRect>();
    // ScreenCenter places the chain first, so the point is right even if the layout changed since
    // the last frame.
    Vec2 at = rect ? rect->ScreenCenter() : object.position().xy();
    Ref<SceneObject> target = &object;
    // A held press from the real pointer ends first: one press at a time.
    Cancel(0);
    Press(at, &object, 0);
    if (target) Release(at, target.get(), 0);
}

}  // namespace engine
