// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/render/draw_layer.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_focus.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Canvas;
class InterfaceGraphic;
class RenderSystem;

// Runs the interface of one world: lays out and draws its canvases over the world, and
// turns the frame's pointer events into press, release, enter, exit and click calls (step 3
// of the frame). Made by whoever makes the world, next to its render system.
//
// A press goes to the topmost pointer target under the pointer (highest canvas first, later
// in the tree above earlier) and from there to the nearest object at or above it with a
// handler that takes presses. The release goes to the object that took the press. A click
// follows when the release lands on a target whose click handler is the one the press found,
// so a press that slides off and ends elsewhere is no click. Enter and exit follow the
// pointer over targets and every object above them. Each finger of a multi-touch screen
// presses and releases on its own (a held joystick finger leaves another free to press a
// button); only the primary pointer hovers. A scripted "click PATH" presses and releases
// the object at that path, at the centre of its rectangle. The keyboard and controllers
// reach the Focusable controls through the interface focus (InterfaceFocus).
class InterfaceSystem final : public FrameSystem, public DrawLayer {
public:
    InterfaceSystem(World& world, RenderSystem& render);
    ~InterfaceSystem() override;
    InterfaceSystem(const InterfaceSystem&) = delete;
    InterfaceSystem& operator=(const InterfaceSystem&) = delete;

    static InterfaceSystem* Of(const World& world);

    void AfterInput(World& world) override;
    int layerOrder() const override { return 0; }
    void Draw(Painter& painter) override;

    // The topmost pointer target under a screen point; null over empty screen.
    SceneObject* TargetAt(Vec2 screen);
    // The object holding the primary pointer's press; null when none.
    SceneObject* pressed() const { return holds_[0].pressed.get(); }
    // The control the focus ring is on; null while the ring is hidden.
    SceneObject* focused() const { return focus_.focused(); }
    // Presses and releases an object at the centre of its rectangle, as a quick tap there
    // would, whatever lies above it.
    void Tap(SceneObject& object);

private:
    friend class InterfaceFocus;
    // The focusable controls on the shown canvases, in drawing order.
    const std::vector<Focusable*>& focusables();
    // A focusable control that the pointer could reach at its centre now, or could once its
    // page scrolls it into its window.
    bool Reachable(Focusable& control);
    // The same, giving the screen box its page shows it through (everything without one).
    bool Reachable(Focusable& control, Vec2& clipMin, Vec2& clipMax);

    // An upright screen box (min, max); a walk starts with one that holds everything.
    struct Box {
        Vec2 min, max;
        bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
        bool operator==(const Box&) const = default;
    };
    struct Entry {
        InterfaceGraphic* graphic;
        InterfaceRect::Area area;
        float alpha;
        float canvasScale;
        bool target;
        bool interactable;
        Box clip;
    };
    // What a walk hands down from an object to its children.
    struct Inherited {
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        float scale = 1;
        Box clip;
    };
    static const Box kEverything;

    // Lays out every enabled canvas for the current screen and lists what it draws.
    void Refresh();
    void Walk(SceneObject& object, const InterfaceRect::Area& parent, Inherited from, bool top);
    static Box ClipOf(const SceneObject& object, const InterfaceRect::Area& area, const Box& inherited);
    // `throughClips`: as if no clip area cut anything off.
    const Entry* EntryAt(Vec2 screen, bool throughClips = false);

    // What the pointer meets at a point (or the object a scripted click names).
    struct Hit {
        SceneObject* object;
        bool interactable;
    };
    Hit HitAt(Vec2 at, SceneObject* forced);
    void Press(Vec2 at, SceneObject* forced, int pointer);
    void Release(Vec2 at, SceneObject* forced, int pointer);
    void Cancel(int pointer);
    void Hover(SceneObject* target, Vec2 at);
    void ScriptedClick(const std::string& path);
    static SceneObject* Receiver(PointerKind kind, SceneObject* from);
    void Deliver(PointerKind kind, SceneObject* object, PointerEvent event);
    bool Interactable(const SceneObject& object);
    // The interface parts a component plays, as flags.
    enum Role : unsigned { kRect = 1, kCanvas = 2, kGroup = 4, kGraphic = 8, kButton = 16, kClip = 32, kFocusable = 64, kUnknown = 128 };
    unsigned RoleOf(Component& component);

    World& world_;
    RenderSystem& render_;
    std::vector<Canvas*> canvases_;
    std::vector<Entry> entries_;
    std::vector<Focusable*> focusables_;
    InterfaceFocus focus_{*this};
    bool stale_ = true;
    std::vector<unsigned char> roles_;  // by type number

    std::vector<Ref<SceneObject>> hoverChain_, nextChain_;
    // One press per finger.
    struct Hold {
        bool pressing = false;
        Vec2 position;
        Ref<SceneObject> pressed, clickReceiver;
    };
    std::array<Hold, InputEvent::kMaxPointers> holds_;
};

}  // namespace engine
