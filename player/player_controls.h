// SPDX-License-Identifier: GPL-3.0-or-later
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
    static constexpr Kite::SingleInstance<PlayerControls, "PlayerControls.instance"> instance{};
    // What the buttons (or the autopilot) hold down for the ship.
    static bool& throttle(engine::World& world) { return _Held(world).throttle; }
    static bool& left(engine::World& world) { return _Held(world).left; }
    static bool& right(engine::World& world) { return _Held(world).right; }
    static bool& nuke(engine::World& world) { return _Held(world).nuke; }

    engine::Ref<engine::SceneObject> controlButtons;
    engine::Ref<engine::InterfaceText> nukes;
    // Dimmed while the stock is 0, so an empty button does not look live.
    engine::Ref<engine::Image> nukeButton;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;

    void ThrottleDown() { throttle(world()) = true; }
    void ThrottleUp() { throttle(world()) = false; }
    void LeftDown() { left(world()) = true; }
    void LeftUp() { left(world()) = false; }
    void RightDown() { right(world()) = true; }
    void RightUp() { right(world()) = false; }
    void NukeHit() { nuke(world()) = true; }

    // The ship's reset: controls shown, discrete buttons hidden, the counter from the store.
    void OnShipReset(bool showControls);
    // The stock the counter shows; a counter that is not a decimal number counts as 0.
    int NukeStock() const;
    // The number the counter shows; nothing without a counter or a number on it.
    std::optional<int> ReadNukeStock() const;
    // Shows the stock and stores it under "nukes5", written to the file when play stops (a
    // pause, the level's end, the window left, exit) or the controls go with their level.
    void StoreNukeStock(int stock);
    void OnDestroyed() override;
    void ShowNukeStock(int stock);

private:
    struct Held {
        bool throttle = false, left = false, right = false, nuke = false;
        nlohmann::json Dump() const {
            return {{"throttle", throttle}, {"left", left}, {"right", right}, {"nuke", nuke}};
        }
    };
    static Held& _Held(engine::World& world) { return Kite::WorldRecord<Held, "PlayerControls">::In(world); }
};
