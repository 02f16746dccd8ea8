// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "core/game_behaviour.h"
#include "core/instance_list.h"
#include "core/sound.h"
#include "engine/render/sprite.h"

// Something to collect: a timed weapon, the shield, full health, a nuke. Free, it homes on the
// ship for seven seconds, then falls away and is gone once out of view. The ship decides by the
// pickup's name what it gains; the pickup plays its sound, hands the ship the sound for when
// the weapon runs out, and shows its picture as the weapon icon.
class Pickup : public Kite::GameBehaviour {
public:
    // Every pickup, active or not, carried ones included.
    static constexpr Kite::InstanceList<Kite::GameBehaviour, "Pickup.pickups"> pickups{};
    // The interface image beside the weapon bar that shows the weapon in force.
    static constexpr const char* WEAPON_ICON = "Healthbar 2 Image";

    Kite::Sound pickupSound;
    Kite::Sound deactivateSound;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Pickup, pickups>(type); }
    void Visit(engine::Fields& f) override;
    void OnFrame() override;
    void OnLeftView() override;
    void OnMessage(const std::string& message) override;

    // A free pickup can still be caught: it homes on the ship, or falls through the view.
    bool InPlay();
    // Some pickup is in play; a won level waits for it.
    static bool AnyInPlay(engine::World& world);

    // Puts the icon's picture from before any pickup back into the image of that name.
    static void ResetUI(engine::World& world, std::string_view name);

private:
    void _UpdateUI(std::string_view name);

    // What the weapon icon showed before any pickup changed it; kept for the whole run.
    static const engine::Sprite*& _empty(engine::World& world);
    float _ttl = 0;
};
