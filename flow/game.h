// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>

#include "engine/render/font_family.h"
#include "core/level_state.h"
#include "core/score_record.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "core/single_instance.h"

// The per-level state controller: starts the level, watches for its end and for the loss of
// the ship, and hands over to the level manager. Owns the level titles and difficulties.
// `allowOnScreenControls` comes from the level state it implements.
class Game : public engine::Component, public Kite::LevelState {
public:
    // Where the level is; the ship sets ShipLost. Won: its score is shown while the pickups
    // still in play can be caught. The dump shows it as its number.
    enum class State { Done = -1, FadingIn = 0, Playing = 1, Leaving = 2, ShipLost = 3, CountingDown = 4, Won = 5 };
    // The won level's shortest moment, seconds, so that its message can be read.
    static constexpr float WON_BEAT = 1.5f;

    static constexpr Kite::SingleInstance<Game, "Game.instance"> instance{};
    static void Describe(engine::ComponentType& type) {
        Kite::PublishWhileAlive<Game, instance, Kite::LevelState::current>(type);
    }
    static const std::array<std::string, 40> levelMessages;
    static const std::array<int, 40> difficulty;

    bool debugKeys = false;
    float timer = 3;
    State gameState = State::FadingIn;
    const engine::FontFamily* font = nullptr;
    int fontSize = 32;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // No spawner, alien, asteroid, stranded pilot or boss is left, inactive ones included.
    static bool NothingLeft(engine::World& world);
    // Nothing is left and no final sequence is there to end the level its own way.
    static bool GameIsFinished(engine::World& world);

    bool LevelFinished() const override { return GameIsFinished(world()); }
    void ShipLost() override { gameState = State::ShipLost; }
    bool EndingRunning() const override;

private:
    void _ResetMaterials();
    void _DebugKeys();
    void _CountDownToGameOver();
    void _Win();
    void _WaitForPickups();
    // Keeps the ship's score as the best of the level played (the last, for the ending) when it
    // beats it.
    Kite::ScoreRecord _RecordScore();
    void _ShowWin(const Kite::ScoreRecord& record);

    float _wonSeconds = 0;
};

template <>
struct engine::EnumRange<Game::State> {
    static constexpr int low = static_cast<int>(Game::State::Done);
    static constexpr int high = static_cast<int>(Game::State::Won);
};
