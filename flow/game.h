#pragma once
#include <array>
#include <string>

#include "core/font_family.h"
#include "engine/scene/component.h"
#include "core/single_instance.h"

// The per-level state controller: starts the level, watches for its end and for the loss of
// the ship, and hands over to the level manager. Owns the level titles and difficulties.
class Game : public engine::Component {
public:
    static Kite::SingleInstance<Game> instance;
    static bool allowOnScreenControls;
    static std::array<std::string, 40> levelMessages;
    static std::array<int, 40> difficulty;

    bool debugKeys = false;
    float timer = 3;
    int gameState = 0;
    const Kite::FontFamily* font = nullptr;
    int fontSize = 32;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    static bool GameIsFinished();
    static bool IsMobile() { return true; }
    void _ResetMaterials();

private:
    void _DebugKeys();
    void _CountDownToGameOver();
};
