// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "core/level_progress.h"
#include "core/single_instance.h"

namespace engine {
class ComponentType;
class World;
}  // namespace engine

// The ordered level scenes, progress in the preferences store, and the ways out of a level:
// game over, replay and exit. Also freezes the game while the application is away.
class LevelManager : public engine::Component, public Kite::LevelProgress {
public:
    static constexpr int LEVEL_COUNT = 40;
    static constexpr Kite::SingleInstance<LevelManager, "LevelManager.instance"> instance{};

    std::string OnExitGame;
    std::vector<std::string> levels;
    // Whether playing a level unlocks it. A run started at a level directly, a testing aid,
    // unlocks nothing: neither on replay nor in the levels it leads to.
    static bool& unlocking(engine::World& world) {
        return Kite::WorldRecord<bool, "LevelManager.unlocking", true>::In(world);
    }

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnSystemPause(bool pauseStatus) override;

    void LoadLevel();
    void LoadLevel(int index);
    void LoadLevel(const std::string& name);
    void LoadNextLevel();
    int GetCurrentLevel() const override;
    int Count() const { return static_cast<int>(levels.size()); }
    void GameOver();
    void Replay();
    void ExitGame();
    void Clear();

    // The stored "levelIndex", or 0 (logged) when the store holds one outside the forty
    // levels: every table and list indexed by it stays in range.
    static int StoredLevelIndex(engine::World& world);
    // The stored "levelsUnlocked", at least 1.
    static int StoredLevelsUnlocked(engine::World& world);

private:
    // Asks for the level and records an unlock in the store, unsaved; true when it recorded one.
    bool _UnlockedByLoading(int index);
    void _Store(const char* key, int value);
    void _Freeze(bool away);
};
