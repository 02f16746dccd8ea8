// SPDX-License-Identifier: GPL-3.0-or-later
// The menus with nothing but a game controller: SDL's virtual controller plugged into a
// windowed game (the dummy video driver), its buttons and stick moved between frames as a
// player's hands would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/options.h"
#include "app/session.h"
#include "core/game_behaviour.h"
#include "engine/platform/recording_services.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

// A controller with SDL's standard layout, attached while the game runs.
class VirtualPad {
public:
    VirtualPad() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    bool ready() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void Stick(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
        SDL_JoystickUpdate();
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class ControllerMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Small: every frame is drawn, and the drawing is not what is tested.
        options.windowWidth = 640;
        options.windowHeight = 360;
        options.dt = 1.0 / 60;
        services.dataFolder = scratch.root();
        session = std::make_unique<app::Session>(options, services,
                                                 std::vector<std::filesystem::path>{STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS},
                                                 scratch.root() / "prefs.json");
        ASSERT_TRUE(session->Begin());
        // The dummy display gives no window the focus, as a player's desktop would; without
        // it SDL keeps a controller's events from a game in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->ready()) << SDL_GetError();
        Frames(10);  // the game sees the controller arrive
    }
    void TearDown() override {
        pad.reset();
        if (session) session->End();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(session->Frame());
    }
    // Pressed for a few frames, then let go, as a thumb does.
    void Tap(SDL_GameControllerButton button) {
        pad->Button(button, true);
        Frames(4);
        pad->Button(button, false);
        Frames(8);
    }
    void Push(SDL_GameControllerAxis axis, int value) {
        pad->Stick(axis, value);
        Frames(4);
        pad->Stick(axis, 0);
        Frames(8);
    }
    std::string Scene() { return session->world().loadedScenes().front(); }

    testing_support::TempAssets scratch;
    app::Options options;
    engine::RecordingServices services;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<VirtualPad> pad;
};

// Start never leaves the home screen and B keeps the back key's exit; the stick and the
// D-pad reach the play button and A starts level 1; in the level Start pauses, and the A that
// presses the panel's resume fires no nuke from the stock.
TEST_F(ControllerMenusTest, AFreshStartReachesLevelOneAndThePanelsAnswer) {
    ASSERT_EQ(Scene(), "Home");
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(services.quitCalls, 0);
    Tap(SDL_CONTROLLER_BUTTON_B);
    const int quits = services.quitCalls;
    EXPECT_GT(quits, 0);
    Push(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // shows the ring on the carousel
    Push(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // down to the play button
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);    // the left arrow
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);   // back to play
    Tap(SDL_CONTROLLER_BUTTON_A);
    Frames(120);
    ASSERT_EQ(Scene(), "Level 1");
    const int nukes = session->world().preferences().Integer("nukes5", -1);
    ASSERT_GT(nukes, 0);
    Frames(120);
    Tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Kite::GameBehaviour::paused(session->world()));
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(Kite::GameBehaviour::paused(session->world()));
    EXPECT_EQ(session->world().preferences().Integer("nukes5", -1), nukes);
    EXPECT_EQ(services.quitCalls, quits);
}

}  // namespace
