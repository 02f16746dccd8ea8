// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_over_ui.h"

#include "engine/platform/key.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(GameOverUI);

void GameOverUI::Describe(engine::ComponentType& type) {
    // Both names lead to methods inherited from LevelPanel, not to code of this class.
    type.Bind("ExitGame", &LevelPanel::ExitGame).Bind("Replay", &LevelPanel::Replay);
    Kite::PublishWhileAlive<GameOverUI, instance, Kite::PanelState::gameOver>(type);
}

void GameOverUI::Visit(engine::Fields& f) {
    f("gameOverPanel", gameOverPanel)("newBest", newBest)("record", record);
    VisitPanelFields(f);
}

void GameOverUI::OnAfterFrame() {
    _CheckFades();
    // Takes the same ExitGame that Describe binds by name.
    if (world().input().Pressed(engine::Key::Escape)) ExitGame();
}

void GameOverUI::ShowRecord(const Kite::ScoreRecord& run) {
    // Set both ways, so a mark left from an earlier run is hidden again.
    if (newBest) newBest->SetActivated(run.newBest);
    if (!record) return;
    // The campaign total goes before the best. A best of 900 that this run did not beat shows
    // "BEST 900"; a new best or a best of 0 clears the text.
    if (run.campaignDone) record->SetText("CAMPAIGN TOTAL " + std::to_string(run.campaignTotal));
    else if (run.best > 0 && !run.newBest) record->SetText("BEST " + std::to_string(run.best));
    else record->SetText("");
}
