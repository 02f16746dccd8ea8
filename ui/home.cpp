// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/home.h"

#include "core/game_behaviour.h"
#include "effects/faders.h"
#include "engine/platform/key.h"
#include "engine/platform/services.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "flow/level_manager.h"
#include "ui/level_selector.h"

// Takes the player from the home screen into the chosen level. Play notes the level and, where
// faders exist, starts a screen fade; OnAfterFrame then waits for the fade to end before
// _StartLevel stores the choice and loads it. Without faders _StartLevel runs at once.
STARWRAP_COMPONENT(Home);

void Home::Describe(engine::ComponentType& type) { type.Bind("Play", &Home::Play); }

void Home::Visit(engine::Fields& f) { f.Runtime("_playFade", _playFade).Runtime("_level", _level); }

void Home::OnCreate() {
    engine::Preferences& store = world().preferences();
    // A missing key reads as 0, and "played" is set together with the grant, so later launches
    // leave the nuke count alone.
    if (store.Integer("played", 0) == 0) {
        store.SetInteger("nukes5", 1);
        store.SetInteger("played", 1);
        store.Save();
    }
    // The pause flag belongs to the world, not to this component, so a pause set elsewhere could
    // still stand here.
    Kite::GameBehaviour::paused(world()) = false;
}

void Home::Play() {
    if (_playFade || !LevelManager::instance(world())) return;
    LevelSelector* selector = LevelSelector::instance(world());
    // GetLevel counts from 1 and the stored index from 0: level 3 is kept as 2.
    _level = selector ? selector->GetLevel() - 1 : 0;
    if (Kite::Faders* faders = Kite::Faders::instance(world())) {
        faders->SetScreenFader(1);
        _playFade = true;
    } else {
        _StartLevel();
    }
}

void Home::OnAfterFrame() {
    Kite::Faders* faders = Kite::Faders::instance(world());
    if (!_playFade || (faders && faders->IsScreenFading())) return;
    // Cleared before the start, or the next frame would load the level again.
    _playFade = false;
    _StartLevel();
}

void Home::_StartLevel() {
    LevelManager* levels = LevelManager::instance(world());
    if (!levels) return;
    Kite::GameBehaviour::paused(world()) = false;
    // Chosen on the carousel, the level is played for real, whatever the run began with.
    LevelManager::unlocking(world()) = true;
    world().preferences().SetInteger("levelIndex", _level);
    world().preferences().Save();
    levels->LoadLevel();
}
