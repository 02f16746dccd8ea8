// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/level_panel.h"

#include "effects/faders.h"
#include "engine/scene/fields.h"
#include "flow/level_manager.h"

namespace {
// Carries out the two ways out of a level in two stages. _Leave hides the panel, starts the screen
// fade and raises the flag of the chosen exit; _CheckFades, run by the deriving panel, sees the
// fade end and calls the matching function here. Both functions use the level manager unchecked,
// so their callers test for it first.
void ExitLevel(engine::World& world) { LevelManager::instance(world)->ExitGame(); }
void ReplayLevel(engine::World& world) { LevelManager::instance(world)->Replay(); }
}  // namespace

void LevelPanel::VisitPanelFields(engine::Fields& f) {
    f("score", score);
    f.Runtime("_exitFade", _exitFade).Runtime("_replayFade", _replayFade);
}

bool LevelPanel::PanelShowing() const {
    engine::SceneObject* panel = _Panel();
    return panel && panel->activeInScene();
}

void LevelPanel::ExitGame() { _Leave(_exitFade, ExitLevel); }

void LevelPanel::Replay() { _Leave(_replayFade, ReplayLevel); }

void LevelPanel::_Leave(bool& fadeFlag, void (*leave)(engine::World&)) {
    // Without a level manager nobody takes over: the panel stays, so the player can resume.
    if (_Leaving() || !LevelManager::instance(world())) return;
    if (engine::SceneObject* panel = _Panel()) panel->SetActivated(false);
    if (Kite::Faders* faders = Kite::Faders::instance(world())) {
        faders->SetScreenFader(1);
        fadeFlag = true;
    } else {
        leave(world());
    }
}

// A deriving panel has to call this from its frame update, as PauseUI does in OnAfterFrame, or a
// raised flag would never be acted on.
void LevelPanel::_CheckFades() {
    Kite::Faders* faders = Kite::Faders::instance(world());
    if (faders && faders->IsScreenFading()) return;
    using Leave = void (*)(engine::World&);
    for (auto [flag, leave] : {std::pair<bool*, Leave>{&_exitFade, ExitLevel}, std::pair<bool*, Leave>{&_replayFade, ReplayLevel}}) {
        if (!*flag) continue;
        // The manager is looked up again because it may have gone during the fade; the flag drops
        // either way, so the panel takes calls again.
        if (LevelManager::instance(world())) leave(world());
        *flag = false;
    }
}
