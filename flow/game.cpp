#include "flow/game.h"

#include "core/centre_message.h"
#include "effects/faders.h"
#include "engine/scene/component_registry.h"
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
    "Game", FillTables, [] { return nlohmann::json{{"gameState", Game::instance ? static_cast<int>(Game::instance->gameState) : -99}}; });
}  // namespace

void Game::Visit(engine::Fields& f) {
    f("debugKeys", debugKeys)("timer", timer)("font", font)("fontSize", fontSize).Runtime("gameState", gameState);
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

bool Game::EndingRunning() const { return FinalSequence::instance && FinalSequence::instance->Begun(); }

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
        case State::FadingIn:
            if (faders && !faders->IsGameFading()) gameState = State::Playing;
            break;
        case State::Playing:
            if (GameIsFinished() && faders && !faders->IsFlashing()) {
                faders->SetGameFader(1);
                gameState = State::Leaving;
            }
            break;
        case State::Leaving:
            if (faders && !faders->IsGameFading()) {
                Kite::GameBehaviour::paused = false;
                if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
                faders->SetGameFader(-1);
                gameState = State::Done;
            }
            break;
        case State::ShipLost:
            _ResetMaterials();
            gameState = State::CountingDown;
            break;
        case State::CountingDown: _CountDownToGameOver(); break;
        default: break;
    }
    if (debugKeys) _DebugKeys();
}

void Game::_CountDownToGameOver() {
    Kite::Faders* faders = Kite::Faders::instance;
    if (!faders || faders->IsGameFading() || Kite::GameBehaviour::paused || Player::state != Player::Mode::UserControl) return;
    timer -= world().clock().frameSeconds;
    if (timer > 0) return;
    if (Player* ship = Player::instance) world().Destroy(&ship->object());
    if (LevelManager* levels = LevelManager::instance) levels->GameOver();
    gameState = State::Done;
}

void Game::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(engine::Key::Q))
        if (LevelManager* levels = LevelManager::instance) levels->LoadNextLevel();
    if (input.Held(engine::Key::K)) {
        if (Kite::Faders* faders = Kite::Faders::instance) faders->SetGameFader(1);
        gameState = State::Leaving;
    }
    if (input.Pressed(engine::Key::P)) Kite::GameBehaviour::paused = !Kite::GameBehaviour::paused;
}
