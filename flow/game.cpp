#include "flow/game.h"

#include "core/centre_message.h"
#include "core/panel_state.h"
#include "effects/faders.h"
#include "engine/scene/component_registry.h"
#include "flow/best_scores.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"
#include "flow/final_sequence.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "player/player.h"
#include "player/stranded_pilot.h"

STARWRAP_COMPONENT(Game);

Kite::SingleInstance<Game> Game::instance{"Game.instance"};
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
    "Game", FillTables, [] { return nlohmann::json{{"gameState", Game::instance ? Game::instance->gameState : -99}}; });
}  // namespace

void Game::Visit(engine::Fields& f) {
    f("debugKeys", debugKeys)("timer", timer)("font", font)("fontSize", fontSize);
    f.Runtime("gameState", gameState).Runtime("_wonSeconds", _wonSeconds);
}

void Game::OnCreate() {
    instance.Publish(this);
    current.Publish(this);
}

void Game::OnDestroyed() {
    instance.Withdraw(this);
    current.Withdraw(this);
}

void Game::OnFirstFrame() {
    if (Player* ship = Player::instance) ship->Reset();
    if (Kite::CentreMessage* messages = Kite::CentreMessage::current)
        messages->Message(font, fontSize, {1, 1, 1, 1}, levelMessages[LevelManager::StoredLevelIndex(world())], 1, 0);
    if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(-2, {0, 0, 0, 1});
}

bool Game::NothingLeft() {
    return Spawner::spawners.empty() && Alien::aliens.empty() && Asteroid::asteroids.empty() &&
           StrandedPilot::strandedPilots.empty() && Boss::bosses.empty();
}

bool Game::GameIsFinished() { return NothingLeft() && !FinalSequence::instance; }

bool Game::EndingRunning() const { return FinalSequence::instance && FinalSequence::instance->state != 0; }

void Game::_ResetMaterials() {
    Player* ship = Player::instance;
    // Once the ship is gone its collision passes no longer end the impact flashes.
    if (!ship || ship->running()) return;
    for (const std::vector<Kite::GameBehaviour*>* list :
         {&Alien::aliens.items(), &AlienBullet::alienBullets.items(), &Asteroid::asteroids.items(), &Boss::bosses.items(),
          &BossProjectile::bossProjectiles.items(), &Pickup::pickups.items(), &StrandedPilot::strandedPilots.items()})
        ship->ResetMaterials(*list);
}

void Game::OnFrame() {
    Kite::Faders* faders = Kite::Faders::instance;
    switch (gameState) {
        case FADING_IN:
            if (faders && !faders->IsGameFading()) gameState = PLAYING;
            break;
        case PLAYING:
            if (GameIsFinished() && faders && !faders->IsFlashing()) _Win();
            break;
        case WON: _WaitForPickups(); break;
        case LEAVING:
            if (faders && !faders->IsGameFading()) {
                Kite::GameBehaviour::paused = false;
                if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
                faders->SetGameFader(-1);
                gameState = DONE;
            }
            break;
        case SHIP_LOST:
            _ResetMaterials();
            gameState = COUNTING_DOWN;
            break;
        case COUNTING_DOWN: _CountDownToGameOver(); break;
        default: break;
    }
    if (debugKeys) _DebugKeys();
}

namespace {
// A new best is told in gold, like the chosen level on the home screen.
constexpr engine::Color WIN_COLOR{1, 1, 1, 1};
constexpr engine::Color NEW_BEST_COLOR{1, 0.85f, 0.3f, 1};
constexpr float WIN_MESSAGE_SECONDS = 2;
constexpr float WIN_MESSAGE_GROWTH = 0.05f;
}  // namespace

void Game::_Win() {
    // The fight is over: shots still flying must not take the ship that won it.
    AlienBullet::DisableAll();
    BossProjectile::BurstAll();
    _ShowWin(_RecordScore());
    _wonSeconds = 0;
    gameState = WON;
}

void Game::_WaitForPickups() {
    if (Kite::GameBehaviour::paused) return;
    _wonSeconds += world().clock().frameSeconds;
    if (_wonSeconds < WON_BEAT || Pickup::AnyInPlay()) return;
    if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(1);
    gameState = LEAVING;
}

Kite::ScoreRecord Game::_RecordScore() {
    int score = Player::instance ? Player::instance->collisionData.score : 0;
    // The ending belongs to the campaign's last level, even played on its own.
    int level = EndingRunning() ? LevelManager::LEVEL_COUNT : LevelManager::StoredLevelIndex(world()) + 1;
    Kite::ScoreRecord record = BestScores::Record(world().preferences(), level, score);
    record.campaignDone = EndingRunning();
    return record;
}

void Game::_ShowWin(const Kite::ScoreRecord& record) {
    Kite::CentreMessage* messages = Kite::CentreMessage::current;
    if (!messages) return;
    std::string text = levelMessages[record.level - 1] + " cleared\r\nScore " + std::to_string(record.score);
    if (record.newBest) text += "\r\nNew best";
    messages->Message(font, fontSize, record.newBest ? NEW_BEST_COLOR : WIN_COLOR, text, WIN_MESSAGE_SECONDS,
                      WIN_MESSAGE_GROWTH);
}

void Game::_CountDownToGameOver() {
    Kite::Faders* faders = Kite::Faders::instance;
    if (!faders || faders->IsGameFading() || Kite::GameBehaviour::paused || Player::state != 0) return;
    timer -= world().clock().frameSeconds;
    if (timer > 0) return;
    Player* ship = Player::instance;
    // Shots fired before the loss may still have scored: the panel shows what is kept.
    if (ship) ship->UpdateDisplays();
    // The ship is lost in the finale's script too: then the campaign is over and won.
    Kite::ScoreRecord record = _RecordScore();
    if (ship) world().Destroy(&ship->object());
    if (LevelManager* levels = LevelManager::instance) levels->GameOver();
    if (Kite::PanelState* gameOver = Kite::PanelState::gameOver) gameOver->ShowRecord(record);
    gameState = DONE;
}

void Game::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(engine::Key::Q))
        if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
    if (input.Held(engine::Key::K)) {
        if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(1);
        gameState = LEAVING;
    }
    if (input.Pressed(engine::Key::P)) Kite::GameBehaviour::paused = !Kite::GameBehaviour::paused;
}
