// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/score_record.h"
#include "core/single_instance.h"

namespace engine {
class InterfaceText;
class SceneObject;
}  // namespace engine

namespace Kite {

// A panel of a level's interface as the level flow and the ship see it. The pause and
// game-over panels implement it and publish themselves, so neither the level flow nor the
// ship depends on the interface, which depends on both.
class PanelState {
public:
    static constexpr Kite::SingleInstance<PanelState, "PanelState.pause"> pause{};
    static constexpr Kite::SingleInstance<PanelState, "PanelState.gameOver"> gameOver{};

    virtual ~PanelState() = default;
    // The object the level manager shows, hides and clears with the level.
    virtual engine::SceneObject& PanelObject() = 0;
    // The panel itself is open (the player paused, or the game is over), so the
    // application's coming and going must leave the pause alone.
    virtual bool PanelShowing() const = 0;
    // The panel's component is switched on; a pause under a switched-off panel stills even
    // the celebrations.
    virtual bool PanelEnabled() const = 0;
    // The score on the panel; null when it has none.
    virtual engine::InterfaceText* ScoreText() const = 0;
    // The run is over: tells the player how it stands against the kept scores.
    virtual void ShowRecord(const ScoreRecord& /*record*/) {}
};

}  // namespace Kite
