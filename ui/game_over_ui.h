// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "ui/level_panel.h"

namespace engine {
class ComponentType;
}

// The panel shown once the ship is lost: the final score, how it stands against the kept
// scores (a new best, the level's best, the campaign total after the finale), replay and exit.
class GameOverUI : public LevelPanel {
public:
    static constexpr Kite::SingleInstance<GameOverUI, "GameOverUI.instance"> instance{};

    engine::Ref<engine::SceneObject> gameOverPanel;
    // Shown when the run beat the level's best.
    engine::Ref<engine::SceneObject> newBest;
    // The level's best, or after the finale the campaign total.
    engine::Ref<engine::InterfaceText> record;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnAfterFrame() override;
    void ShowRecord(const Kite::ScoreRecord& run) override;

protected:
    engine::SceneObject* _Panel() const override { return gameOverPanel.get(); }
};
