// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/game_behaviour.h"
#include "effects/faders.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "enemies/pickup.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/player.h"

namespace {

constexpr double kFrame = 0.125;  // exact in binary: fades land on their targets

// A level with faders, a level manager of two empty scenes, a ship and a controller.
class GameTest : public ::testing::Test {
protected:
    GameTest() : render(world), ui(world, render) {
        world.Copy(*world.Template("Overlays"));
        auto& manager = world.CreateObject("Levels").Add<LevelManager>();
        manager.levels = {"particles", "showcase"};
        auto& ship = world.CreateObject("Ship");
        ship.Add<Player>();
        auto& blocker = world.CreateObject("Spawner");
        // The object is inactive while the component is added, so the delay is in place before the
        // spawner is activated. A hundred seconds outlasts the frames played by any test here, so
        // the spawner holds the level until it is destroyed.
        blocker.SetActivated(false);
        spawner = &blocker.Add<Spawner>();
        spawner->delay = 100;
        blocker.SetActivated(true);
        game = &world.CreateObject("Game").Add<Game>();
    }
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        return s;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Plays on until the level's last enemy is gone, with a pickup in play near the ship;
    // returns the pickup's object.
    engine::SceneObject* WinWithAPickupInPlay() {
        // Five frames bring the level to Playing. The pickup has to be in play before the spawner
        // goes, or the level would have nothing to wait for.
        Steps(5);
        engine::SceneObject* pickup = world.Copy(*world.Template("Pickup - Nuke"), {2, -2, 0}, {});
        world.Destroy(&spawner->object());
        Steps(2);
        EXPECT_EQ(State(), Game::State::Won);
        return pickup;
    }
    // The controller's state; a level that has gone on to the next scene has none.
    Game::State State() const {
        // Looked up anew on each call, because the game member no longer points to a live
        // controller once the next scene has replaced the level.
        const Game* game = Game::instance(world);
        return game ? game->gameState : Game::State::Done;
    }
    // Seconds from now until the level starts its fade to black.
    double SecondsToTheFade() {
        // The wait gives up after 200 frames, which is 25 seconds; the state is then still Won and
        // the check after the loop fails.
        int frames = 0;
        while (State() == Game::State::Won && frames < 200) Steps(1), ++frames;
        EXPECT_EQ(State(), Game::State::Leaving);
        return frames * kFrame;
    }
    engine::World world{Settings()};
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    Spawner* spawner = nullptr;
    Game* game = nullptr;
};

TEST_F(GameTest, ALevelFadesInPlaysAndLeavesOnceItsListsAreEmptyAndTheFlashIsOver) {
    Steps(1);
    EXPECT_EQ(Player::instance(world)->object().position(), (engine::Vec3{0, -5 + 2 * 0.125f, 0})) << "the ship was reset";
    Steps(4);
    EXPECT_EQ(game->gameState, Game::State::Playing) << "playing once the fade-in is over";
    Kite::Faders::instance(world)->Flash(0.5f);
    world.Destroy(&spawner->object());
    // The limit of 40 frames turns a state that never ends into a wrong count instead of a hang.
    // The expected counts are 16 * 0.125 = 2, 12 * 0.125 = 1.5 and 8 * 0.125 = 1 second.
    int held = 0;
    while (game->gameState == Game::State::Playing && held < 40) Steps(1), ++held;
    EXPECT_EQ(held, 16) << "the two-second flash holds the end; the won moment starts as it ends";
    int won = 0;
    while (game->gameState == Game::State::Won && won < 40) Steps(1), ++won;
    EXPECT_EQ(won, 12) << "with nothing left to catch, a beat of a second and a half";
    int fading = 0;
    while (game->gameState == Game::State::Leaving && fading < 40) Steps(1), ++fading;
    EXPECT_EQ(fading, 8) << "a one-second fade to black";
    // Read through the pointer before the next step, since that step loads the next scene and
    // takes the controller away.
    EXPECT_EQ(game->gameState, Game::State::Done);
    EXPECT_EQ(world.preferences().Integer("levelIndex"), 1);
    Steps(1);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"showcase"}));
}

TEST_F(GameTest, AWonLevelWaitsForThePickupInPlayUntilItIsCaught) {
    engine::Ref<engine::SceneObject> pickup = WinWithAPickupInPlay();
    // Three seconds is twice the beat a level with nothing left to catch waits, so only the pickup
    // can be holding it.
    Steps(24);
    EXPECT_EQ(State(), Game::State::Won) << "three seconds on, the pickup still homes on the ship";
    world.Destroy(pickup.get());
    EXPECT_EQ(SecondsToTheFade(), 2 * kFrame) << "the fade starts once it is gone, at the end of the frame";
}

TEST_F(GameTest, AWonLevelWaitsNoLongerThanTheUncaughtPickupLives) {
    engine::Ref<engine::SceneObject> pickup = WinWithAPickupInPlay();
    double waited = SecondsToTheFade();
    // In frames the two bounds allow 57 to 66, well below the 200 at which the wait gives up.
    EXPECT_GT(waited, 7) << "it homes for seven seconds";
    EXPECT_LE(waited, 7 + 1.25) << "then falls through the view, and the level goes on without it";
}

TEST_F(GameTest, TheLostShipCountsDownThreeUnpausedSecondsToGameOver) {
    Steps(5);
    Player::instance(world)->Disable();
    game->gameState = Game::State::ShipLost;
    Steps(2);
    EXPECT_EQ(game->gameState, Game::State::CountingDown);
    Steps(8);
    Kite::GameBehaviour::paused(world) = true;
    // Forty frames are five seconds, longer than the whole countdown, so a countdown that ran on
    // while paused would be over by now.
    Steps(40);
    EXPECT_EQ(game->gameState, Game::State::CountingDown) << "the countdown stands still while paused";
    Kite::GameBehaviour::paused(world) = false;
    // Unpaused frames so far are 2 + 8 + 14 = 24, exactly three seconds, and the count still runs;
    // the 25th ends it.
    Steps(14);
    EXPECT_EQ(game->gameState, Game::State::CountingDown);
    Steps(1);
    EXPECT_EQ(game->gameState, Game::State::Done);
    EXPECT_TRUE(Kite::GameBehaviour::paused(world)) << "game over pauses the game";
    Steps(1);
    EXPECT_EQ(Player::instance(world), nullptr) << "the ship's object is destroyed";
}

}  // namespace
