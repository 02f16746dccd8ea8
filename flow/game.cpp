// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/game.h"

#include "core/centre_message.h"
#include "core/impact_flashes.h"
#include "core/panel_state.h"
#include "effects/faders.h"
#include "engine/scene/component_registry.h"
#include "flow/best_scores.h"
#include "engine/scene/fields.h"
#include "engine/scene/state_records.h"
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

// Runs one level as a state machine stepped once a frame: the opening fade leads to play, and play
// ends in a win or in the loss of the ship. A win removes enemy shots, records and shows the
// score, leaves time for the pickups, fades out and asks for the next level. A loss resets the hit
// materials, counts down and opens the game-over panel. Both ends record their score through the
// same method. Without a Faders instance the fade-in, the win, the departure and the countdown all
// stand still.
STARWRAP_COMPONENT(Game);

// Indexed from zero while the titles count from one: entry 0 reads "Level 1" and entry 39 "Level
// 40".
const std::array<std::string, 40> Game::levelMessages = [] {
    std::array<std::string, 40> messages;
    for (int i = 0; i < 40; ++i) messages[i] = "Level " + std::to_string(i + 1);
    return messages;
}();
const std::array<int, 40> Game::difficulty = [] {
    std::array<int, 40> levels{};
    // Cycles through 1 to 5: index 0 gives 1, index 4 gives 5, index 5 gives 1 again.
    // Spawner::Serves compares a spawner's own difficulty with this number.
    for (int i = 0; i < 40; ++i) levels[i] = i % 5 + 1;
    return levels;
}();

namespace {
[[maybe_unused]] const bool shown = engine::StateRecords::Add("Game", [](const engine::World& world) {
    const Game* game = Game::instance(world);
    // -99 lies outside the values of State, so a world without a Game cannot be mistaken for one
    // that is Done (-1).
    return nlohmann::json{{"gameState", game ? static_cast<int>(game->gameState) : -99}};
});
}  // namespace

void Game::Visit(engine::Fields& f) {
    f("debugKeys", debugKeys)("timer", timer)("font", font)("fontSize", fontSize);
    f.Runtime("gameState", gameState).Runtime("_wonSeconds", _wonSeconds);
}

void Game::OnCreate() {
    // The level's keeper of hit flashes made with the level, so that its first hit allocates nothing.
    Kite::ImpactFlashes::Of(world());
}

void Game::OnFirstFrame() {
    if (Player* ship = Player::instance(world())) ship->Reset();
    if (Kite::CentreMessage* messages = Kite::CentreMessage::current(world()))
        messages->Message(font, fontSize, {1, 1, 1, 1}, levelMessages[LevelManager::StoredLevelIndex(world())], 1, 0);
    // FadingIn waits for this fade to end before play starts.
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetGameFader(-2, {0, 0, 0, 1});
}

// A spawner counts for as long as it exists, so the pause between two waves does not end the
// level. Shots and pickups are not looked at: _Win deals with the first and _WaitForPickups with
// the second.
bool Game::NothingLeft(engine::World& world) {
    return Spawner::spawners(world).empty() && Alien::aliens(world).empty() && Asteroid::asteroids(world).empty() &&
           StrandedPilot::strandedPilots(world).empty() && Boss::bosses(world).empty();
}

bool Game::GameIsFinished(engine::World& world) { return NothingLeft(world) && !FinalSequence::instance(world); }

// An ending that exists but is still on its first step does not count, so a ship lost before the
// script begins is recorded as an ordinary loss.
bool Game::EndingRunning() const {
    const FinalSequence* ending = FinalSequence::instance(world());
    return ending && ending->Begun();
}

void Game::_ResetMaterials() {
    Player* ship = Player::instance(world());
    // Once the ship is gone its collision passes no longer end the impact flashes.
    if (!ship || ship->running()) return;
    engine::World& w = world();
    for (const Kite::Members<Kite::GameBehaviour>* list :
         {&Alien::aliens(w), &AlienBullet::alienBullets(w), &Asteroid::asteroids(w), &Boss::bosses(w),
          &BossProjectile::bossProjectiles(w), &Pickup::pickups(w), &StrandedPilot::strandedPilots(w)})
        ship->ResetMaterials(*list);
}

// ShipLost() overwrites whatever state stands, even Won, and the loss is taken up the next time
// this switch runs.
void Game::OnFrame() {
    Kite::Faders* faders = Kite::Faders::instance(world());
    switch (gameState) {
        case State::FadingIn:
            if (faders && !faders->IsGameFading()) gameState = State::Playing;
            break;
        case State::Playing:
            // A win is held back while the faders still flash.
            if (GameIsFinished(world()) && faders && !faders->IsFlashing()) _Win();
            break;
        case State::Won: _WaitForPickups(); break;
        case State::Leaving:
            if (faders && !faders->IsGameFading()) {
                // Leaving does not look at the pause, so it may be on here; it is lifted before
                // the next level is asked for.
                Kite::GameBehaviour::paused(world()) = false;
                if (LevelManager* levels = LevelManager::instance(world())) levels->LoadNextLevel();
                faders->SetGameFader(-1);
                // Done has no case of its own, so the next level is asked for only once.
                gameState = State::Done;
            }
            break;
        case State::ShipLost:
            // This state lasts a single pass, so the materials are reset once for each loss.
            _ResetMaterials();
            gameState = State::CountingDown;
            break;
        case State::CountingDown: _CountDownToGameOver(); break;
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
    AlienBullet::DisableAll(world());
    BossProjectile::BurstAll(world());
    _ShowWin(_RecordScore());
    _wonSeconds = 0;
    gameState = State::Won;
}

void Game::_WaitForPickups() {
    // Paused time does not count towards the beat. Both conditions must hold: with no pickup in
    // play the fade starts at 1.5 seconds, and with one caught at 4 seconds it starts then.
    if (Kite::GameBehaviour::paused(world())) return;
    _wonSeconds += world().clock().frameSeconds;
    if (_wonSeconds < WON_BEAT || Pickup::AnyInPlay(world())) return;
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetGameFader(1);
    gameState = State::Leaving;
}

Kite::ScoreRecord Game::_RecordScore() {
    const Player* ship = Player::instance(world());
    // With no ship left the score is recorded as 0.
    int score = ship ? ship->collisionData.score : 0;
    // The ending belongs to the campaign's last level, even played on its own.
    int level = EndingRunning() ? LevelManager::LEVEL_COUNT : LevelManager::StoredLevelIndex(world()) + 1;
    Kite::ScoreRecord record = BestScores::Record(world().preferences(), level, score);
    record.campaignDone = EndingRunning();
    return record;
}

void Game::_ShowWin(const Kite::ScoreRecord& record) {
    Kite::CentreMessage* messages = Kite::CentreMessage::current(world());
    if (!messages) return;
    // The record counts levels from one and the titles are indexed from zero, so level 40 reads
    // entry 39, the last.
    std::string text = levelMessages[record.level - 1] + " cleared\r\nScore " + std::to_string(record.score);
    if (record.newBest) text += "\r\nNew best";
    messages->Message(font, fontSize, record.newBest ? NEW_BEST_COLOR : WIN_COLOR, text, WIN_MESSAGE_SECONDS,
                      WIN_MESSAGE_GROWTH);
}

// The timer stands still during a fade, during a pause or outside user control, and goes on from
// where it stopped rather than starting over.
void Game::_CountDownToGameOver() {
    Kite::Faders* faders = Kite::Faders::instance(world());
    if (!faders || faders->IsGameFading() || Kite::GameBehaviour::paused(world()) ||
        Player::state(world()) != Player::Mode::UserControl)
        return;
    timer -= world().clock().frameSeconds;
    if (timer > 0) return;
    Player* ship = Player::instance(world());
    // Shots fired before the loss may still have scored: the panel shows what is kept.
    if (ship) ship->UpdateDisplays();
    // The ship is lost in the finale's script too: then the campaign is over and won.
    Kite::ScoreRecord record = _RecordScore();
    // The ship goes only after the displays and the score have been read from it; destroying it
    // earlier would risk recording 0.
    if (ship) world().Destroy(&ship->object());
    // GameOver comes after the recording because it ends by saving changed preferences, and before
    // ShowRecord because it switches the panel on.
    if (LevelManager* levels = LevelManager::instance(world())) levels->GameOver();
    if (Kite::PanelState* gameOver = Kite::PanelState::gameOver(world())) gameOver->ShowRecord(record);
    gameState = State::Done;
}

void Game::_DebugKeys() {
    const engine::Input& input = world().input();
    if (input.Held(engine::Key::Q))
        if (LevelManager* levels = LevelManager::instance(world())) levels->LoadNextLevel();
    // Takes the ordinary way out from any state, without recording a score; Leaving acts on it
    // from the next frame.
    if (input.Held(engine::Key::K)) {
        if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->SetGameFader(1);
        gameState = State::Leaving;
    }
    bool& paused = Kite::GameBehaviour::paused(world());
    // Pressed rather than Held, as a held key would flip the pause on every frame.
    if (input.Pressed(engine::Key::P)) paused = !paused;
}
