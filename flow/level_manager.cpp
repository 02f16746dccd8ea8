// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/level_manager.h"

#include "flow/authored.h"

#include "core/game_behaviour.h"
#include "core/instantiator.h"
#include "core/panel_state.h"
#include "effects/faders.h"
#include "engine/platform/log.h"
#include "engine/scene/data_check.h"
#include "engine/assets/load_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "player/player_controls.h"

// Loads level scenes and keeps progress in the preferences: the level to play, how many are
// unlocked, and the nuke stock on exit. Stored progress is checked on reading, so callers get
// usable numbers even from a damaged store. Loading by index goes through _UnlockedByLoading,
// which changes the store but leaves saving to its callers. Replay and ExitGame first clear away
// the faders, panels and spawned copies, then ask for a scene. Game over and leaving the window
// share one pause flag, and an open panel decides who may lift it.
STARWRAP_COMPONENT(LevelManager);

namespace {

// Problems are collected rather than stopping at the first, so one run names every bad entry.
void CheckLevelList(const LevelManager& manager, const std::string& where, engine::World& world,
                    std::vector<std::string>& problems) {
    // Only a longer list is a problem, since the titles and difficulties have no entry past 40. A
    // list of 12 passes, and LoadNextLevel then wraps after the twelfth.
    if (manager.Count() > LevelManager::LEVEL_COUNT)
        problems.push_back(where + ": LevelManager.levels holds " + std::to_string(manager.Count()) +
                           " scenes; the level tables have " + std::to_string(LevelManager::LEVEL_COUNT));
    for (size_t i = 0; i < manager.levels.size(); ++i)
        if (!world.SceneExists(manager.levels[i]))
            problems.push_back(where + ": LevelManager.levels/" + std::to_string(i) + ": no scene named \"" +
                               manager.levels[i] + "\"");
    if (!manager.OnExitGame.empty() && !world.SceneExists(manager.OnExitGame))
        problems.push_back(where + ": LevelManager.OnExitGame: no scene named \"" + manager.OnExitGame + "\"");
}

// Every level list in the data must name real scenes. Copies of a template in a scene were
// checked with the template.
[[maybe_unused]] const bool checked = engine::DataCheck::AddRule([](engine::World& world, std::vector<std::string>& problems) {
    ForEachAuthored<LevelManager>(world, [&](const LevelManager& manager, const std::string& where) {
        if (where.starts_with("templates/") || manager.object().parent() == nullptr)
            CheckLevelList(manager, where, world, problems);
    });
});
}  // namespace

void LevelManager::Describe(engine::ComponentType& type) {
    // LoadLevel has three overloads; the cast picks the one without arguments.
    type.Bind("LoadLevel", static_cast<void (LevelManager::*)()>(&LevelManager::LoadLevel))
        .Bind("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Bind("Replay", &LevelManager::Replay)
        .Bind("ExitGame", &LevelManager::ExitGame);
    Kite::PublishFirstWhileAlive<LevelManager, instance, Kite::LevelProgress::current>(type);
}

void LevelManager::Visit(engine::Fields& f) { f("OnExitGame", OnExitGame)("levels", levels); }

void LevelManager::OnFirstFrame() {
    world().clock().frameRateCap = 60;
    world().clock().displaySync = 1;
    if (Kite::PanelState* gameOver = Kite::PanelState::gameOver(world())) gameOver->PanelObject().SetActivated(false);
}

int LevelManager::StoredLevelIndex(engine::World& world) {
    int index = world.preferences().Integer("levelIndex", 0);
    // Only the returned value is corrected, so -1 or 40 gives 0 while the store keeps its number,
    // and each read warns again.
    if (index >= 0 && index < LEVEL_COUNT) return index;
    engine::Log::Warning("stored levelIndex " + std::to_string(index) + " is outside the " +
                         std::to_string(LEVEL_COUNT) + " levels; playing level 1");
    return 0;
}

int LevelManager::StoredLevelsUnlocked(engine::World& world) {
    int unlocked = world.preferences().Integer("levelsUnlocked", 1);
    // Unlike the level index this has no upper bound: a stored 55 comes back as 55.
    if (unlocked >= 1) return unlocked;
    engine::Log::Warning("stored levelsUnlocked " + std::to_string(unlocked) + " is below 1; reading 1");
    return 1;
}

// Writes to the file at once, unlike the changes made in _UnlockedByLoading.
void LevelManager::_Store(const char* key, int value) {
    world().preferences().SetInteger(key, value);
    world().preferences().Save();
}

void LevelManager::LoadLevel() { LoadLevel(StoredLevelIndex(world())); }

// Nothing is saved when no unlock was recorded, as the store has not been changed here.
void LevelManager::LoadLevel(int index) {
    if (_UnlockedByLoading(index)) world().preferences().Save();
}

bool LevelManager::_UnlockedByLoading(int index) {
    // The stored index may be within the forty levels and still beyond a shorter list, so it is
    // checked against the list itself.
    if (index < 0 || index >= Count()) {
        engine::Log::Error("no level at index " + std::to_string(index) + " (the list has " + std::to_string(Count()) +
                           "); nothing loaded");
        return false;
    }
    world().LoadScene(levels[index]);
    // The index counts from zero and the unlocked number from one: index 4 needs 5. With 4 stored,
    // both keys are written; with 5 or more neither is, so going back to an early level never
    // lowers the progress. A caller that needs the index stored in every case must write it
    // itself, as LoadNextLevel does.
    if (!unlocking(world()) || StoredLevelsUnlocked(world()) >= index + 1) return false;
    world().preferences().SetInteger("levelIndex", index);
    world().preferences().SetInteger("levelsUnlocked", index + 1);
    return true;
}

// Goes by scene name alone and leaves the stored progress untouched.
void LevelManager::LoadLevel(const std::string& name) { world().LoadScene(name); }

void LevelManager::LoadNextLevel() {
    const int current = StoredLevelIndex(world());
    // Wraps to the first level after the last: in a list of 40, index 38 leads to 39 and 39 to 0.
    // An empty list also gives 0, which _UnlockedByLoading then refuses.
    const int next = current + 1 < Count() ? current + 1 : 0;
    world().preferences().SetInteger("levelIndex", next);
    // The new index and any unlock go to the file in one write.
    _UnlockedByLoading(next);
    world().preferences().Save();
}

int LevelManager::GetCurrentLevel() const { return StoredLevelIndex(world()) + 1; }

void LevelManager::GameOver() {
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetPauseFader(1, 0.5f);
    if (Kite::PanelState* pause = Kite::PanelState::pause(world())) pause->PanelObject().SetActivated(false);
    if (Kite::PanelState* gameOver = Kite::PanelState::gameOver(world())) gameOver->PanelObject().SetActivated(true);
    // Stays on until Replay lifts it; _Freeze leaves it alone while the game-over panel is
    // showing.
    Kite::GameBehaviour::paused(world()) = true;
    world().preferences().SaveIfChanged();
}

void LevelManager::Replay() {
    Kite::GameBehaviour::paused(world()) = false;
    // Clearing comes before the load is asked for, so that it removes the old run's copies and not
    // those of the new one.
    Clear();
    LoadLevel();
}

void LevelManager::ExitGame() {
    // A counter that shows no number must not overwrite a good stored stock.
    const PlayerControls* controls = PlayerControls::instance(world());
    std::optional<int> stock = controls ? controls->ReadNukeStock() : std::nullopt;
    // Tests whether a number was read, not its value: a stock of 0 is stored too.
    if (stock) _Store("nukes5", *stock);
    else engine::Log::Warning("no nuke stock to store on exit: the nuke counter is missing or shows no number");
    Clear();
    world().LoadScene(OnExitGame);
}

void LevelManager::Clear() {
    Kite::Instantiator::Reset(world());
    if (Kite::Faders* faders = Kite::Faders::instance(world())) world().Destroy(&faders->object());
    for (Kite::PanelState* panel : {Kite::PanelState::pause(world()), Kite::PanelState::gameOver(world())})
        if (panel) world().Destroy(&panel->PanelObject());
    // Entries whose object is already gone are passed over, and the list is emptied afterwards so
    // that no later Clear meets these copies again.
    for (auto& copy : Kite::Instantiator::Instantiated(world()))
        if (copy) world().Destroy(copy.get());
    Kite::Instantiator::Instantiated(world()).clear();
}

// Sets the pause instead of toggling it, so hearing of the same departure through both focus and
// system pause changes nothing more.
void LevelManager::_Freeze(bool away) {
    // Leaving the window may be the last the game hears before it is closed.
    if (away) world().preferences().SaveIfChanged();
    // An open panel holds the pause: coming back must not run the game behind it.
    for (Kite::PanelState* panel : {Kite::PanelState::pause(world()), Kite::PanelState::gameOver(world())})
        if (panel && panel->PanelShowing()) return;
    Kite::GameBehaviour::paused(world()) = away;
}

// The two callbacks have opposite senses: true means back here, but away in OnSystemPause.
void LevelManager::OnFocusChanged(bool hasFocus) { _Freeze(!hasFocus); }

void LevelManager::OnSystemPause(bool pauseStatus) { _Freeze(pauseStatus); }
