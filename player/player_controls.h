#pragma once
#include <optional>
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "core/single_instance.h"

namespace engine {
class ComponentType;
}

// The root of the on-screen controls: the flags its buttons set and the nuke counter, which
// holds the live nuke stock during play.
class PlayerControls : public engine::Component {
public:
    static Kite::SingleInstance<PlayerControls> instance;
    static bool throttle, left, right, nuke;

    engine::Ref<engine::SceneObject> controlButtons;
    engine::Ref<engine::InterfaceText> nukes;
    // Dimmed while the stock is 0, so an empty button does not look live.
    engine::Ref<engine::Image> nukeButton;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnDestroyed() override;

    void ThrottleDown() { throttle = true; }
    void ThrottleUp() { throttle = false; }
    void LeftDown() { left = true; }
    void LeftUp() { left = false; }
    void RightDown() { right = true; }
    void RightUp() { right = false; }
    void NukeHit() { nuke = true; }

    // The ship's reset: controls shown, discrete buttons hidden, the counter from the store.
    void OnShipReset(bool showControls);
    // The stock the counter shows; a counter that is not a decimal number counts as 0.
    int NukeStock() const;
    // The number the counter shows; nothing without a counter or a number on it.
    std::optional<int> ReadNukeStock() const;
    // Shows the stock and stores it under "nukes5" at once.
    void StoreNukeStock(int stock);
    void ShowNukeStock(int stock);
};
