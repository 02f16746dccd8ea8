#include "flow/game.h"

#include "effects/faders.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/player.h"

STARWRAP_COMPONENT(Game);

Kite::SingleInstance<Game> Game::instance{"Game.instance"};
bool Game::allowOnScreenControls = true;
std::array<std::string, 40> Game::levelMessages;
std::array<int, 40> Game::difficulty;

namespace {
void FillTables() {
    for (int i = 0; i < 40; ++i) {
        Game::levelMessages[i] = "Level " + std::to_string(i + 1);
        Game::difficulty[i] = i % 5 + 1;
    }
}
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "Game",
    [] {
        Game::allowOnScreenControls = true;
        FillTables();
    },
    [] { return nlohmann::json{{"gameState", Game::instance ? Game::instance->gameState : -99}}; });
}  // namespace

void Game::Visit(engine::Fields& f) {
    f("debugKeys", debugKeys)("timer", timer)("gameState", gameState)("font", font)("fontSize", fontSize);
}

void Game::OnCreate() { instance.Publish(this); }

void Game::OnDestroyed() {
    instance.Withdraw(this);
}

void Game::OnFirstFrame() {
    if (Player* ship = Player::instance) ship->Reset();
    if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(-2, {0, 0, 0, 1});
}

bool Game::GameIsFinished() { return Spawner::spawners.empty(); }

void Game::OnFrame() {
    Kite::Faders* faders = Kite::Faders::instance;
    switch (gameState) {
        case 0:
            if (faders && !faders->IsGameFading()) gameState = 1;
            break;
        case 1:
            if (GameIsFinished() && faders && !faders->IsFlashing()) {
                faders->SetGameFader(1);
                gameState = 2;
            }
            break;
        case 2:
            if (faders && !faders->IsGameFading()) {
                Kite::GameBehaviour::paused = false;
                if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
                faders->SetGameFader(-1);
                gameState = -1;
            }
            break;
        case 3:
            _ResetMaterials();
            gameState = 4;
            break;
        case 4: _CountDownToGameOver(); break;
        default: break;
    }
    if (debugKeys) _DebugKeys();
}

void Game::_CountDownToGameOver() {
    Kite::Faders* faders = Kite::Faders::instance;
    if (!faders || faders->IsGameFading() || Kite::GameBehaviour::paused || Player::state != 0) return;
    timer -= world().clock().frameSeconds;
    if (timer > 0) return;
    if (Player* ship = Player::instance) world().Destroy(&ship->object());
    if (LevelManager* levels = LevelManager::instance) levels->GameOver();
    gameState = -1;
}

void Game::_ResetMaterials() {
    Player* ship = Player::instance;
    if (!ship || ship->running()) return;
}

void Game::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(engine::Key::Q))
        if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
    if (input.Held(engine::Key::K)) {
        if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(1);
        gameState = 2;
    }
    if (input.Pressed(engine::Key::P)) Kite::GameBehaviour::paused = !Kite::GameBehaviour::paused;
}
