#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_layer.h"
#include "engine/scene/world.h"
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
// pointer over targets and every object above them. A scripted "click PATH" presses and
// releases the object at that path, at the centre of its rectangle.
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
    SceneObject* hovered() const { return hovered_.get(); }
    // The object holding the current press; null when none.
    SceneObject* pressed() const { return pressed_.get(); }

private:
    struct Entry {
        InterfaceGraphic* graphic;
        InterfaceRect::Area area;
        float alpha;
        float canvasScale;
        bool target;
        bool interactable;
    };

    // Lays out every enabled canvas for the current screen and lists what it draws.
    void Refresh();
    void Walk(SceneObject& object, const InterfaceRect::Area& parent, float alpha, bool blocks, bool interactable,
              float scale, bool top);
    const Entry* EntryAt(Vec2 screen);

    // What the pointer meets at a point (or the object a scripted click names).
    struct Hit {
        SceneObject* object;
        bool interactable;
    };
    Hit HitAt(Vec2 at, SceneObject* forced);
    void Press(Vec2 at, SceneObject* forced);
    void Release(Vec2 at, SceneObject* forced);
    void Cancel();
    void Hover(SceneObject* target, Vec2 at);
    void ScriptedClick(const std::string& path);
    static SceneObject* Receiver(PointerKind kind, SceneObject* from);
    void Deliver(PointerKind kind, SceneObject* object, PointerEvent event);
    bool Interactable(const SceneObject& object);
    // The interface parts a component plays, as flags.
    enum Role : unsigned { kRect = 1, kCanvas = 2, kGroup = 4, kGraphic = 8, kButton = 16 };
    unsigned RoleOf(Component& component);

    World& world_;
    RenderSystem& render_;
    std::vector<Canvas*> canvases_;
    std::vector<Entry> entries_;
    bool stale_ = true;
    std::unordered_map<const ComponentType*, unsigned> roles_;

    std::vector<Ref<SceneObject>> hoverChain_, nextChain_;
    Ref<SceneObject> hovered_;
    bool pressing_ = false;
    Vec2 pressPosition_;
    Ref<SceneObject> pressed_, clickReceiver_;
};

}  // namespace engine
