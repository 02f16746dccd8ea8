#pragma once
#include <array>
#include <string>

#include "engine/render/font_family.h"
#include "core/level_state.h"
#include "core/score_record.h"
#include "engine/scene/component.h"
#include "core/single_instance.h"

// The per-level state controller: starts the level, watches for its end and for the loss of
// the ship, and hands over to the level manager. Owns the level titles and difficulties.
// `allowOnScreenControls` comes from the level state it implements.
class Game : public engine::Component, public Kite::LevelState {
public:
    // The values of `gameState`; the ship sets SHIP_LOST.
    static constexpr int FADING_IN = 0;
    static constexpr int PLAYING = 1;
    static constexpr int LEAVING = 2;
    static constexpr int SHIP_LOST = 3;
    static constexpr int COUNTING_DOWN = 4;
    static constexpr int DONE = -1;
    // The level is won: its score is shown while the pickups still in play can be caught.
    static constexpr int WON = 5;
    // The won level's shortest moment, seconds, so that its message can be read.
    static constexpr float WON_BEAT = 1.5f;

    static Kite::SingleInstance<Game> instance;
    static std::array<std::string, 40> levelMessages;
    static std::array<int, 40> difficulty;

    bool debugKeys = false;
    float timer = 3;
    int gameState = FADING_IN;
    const engine::FontFamily* font = nullptr;
    int fontSize = 32;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // No spawner, alien, asteroid, stranded pilot or boss is left, inactive ones included.
    static bool NothingLeft();
    // Nothing is left and no final sequence is there to end the level its own way.
    static bool GameIsFinished();
    static bool IsMobile() { return true; }

    bool LevelFinished() const override { return GameIsFinished(); }
    void ShipLost() override { gameState = SHIP_LOST; }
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
