// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "ui/level_panel.h"

namespace engine {
class ComponentType;
}

// The panel shown once the ship is lost: the final score, replay and exit.
class GameOverUI : public LevelPanel {
public:
    static Kite::SingleInstance<GameOverUI> instance;

    engine::Ref<engine::SceneObject> gameOverPanel;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

protected:
    engine::SceneObject* _Panel() const override { return gameOverPanel.get(); }
};
