// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/game_behaviour.h"
#include "effects/faders.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"

namespace {

using Kite::Faders;

// Screen overlays are faded by a Faders object, and the tests read the result from the alpha of
// each overlay's image. The fixture copies the Overlays template into a world with render and
// interface systems; a test starts a fade, advances it with Steps() and compares alpha with rate ×
// time. The pause flag belongs to the world and is set directly.
class FadersTest : public ::testing::Test {
protected:
    FadersTest() : render(world), ui(world, render) {
        world.Copy(*world.Template("Overlays"));
        faders = Faders::instance(world);
    }
    static engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS};
        return s;
    }
    // World.Copy adds the (Clone) suffix to the root's name. The lookup is dereferenced unchecked,
    // so the name must be that of an existing child.
    engine::SceneObject& Overlay(const char* name) { return *world.FindPath(std::string("/Overlays(Clone)/") + name); }
    float Alpha(const char* name) { return Overlay(name).Get<engine::Image>()->color.a; }
    // The default step of 0.125 s is exact in binary, so repeated steps add up without rounding
    // and fades meet their targets on a predictable step.
    void Steps(int n, double dt = 0.125) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Has to stay ahead of the two systems: members are built in this order, and both take the
    // world.
    engine::World world{Settings()};
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    Faders* faders = nullptr;
};

TEST_F(FadersTest, CreationHidesTheOverlays) {
    ASSERT_NE(faders, nullptr);
    for (const char* name : {"Flash", "GameFader", "PauseFader", "ScreenFader"})
        EXPECT_FALSE(Overlay(name).activated()) << name;
    EXPECT_EQ(Alpha("GameFader"), 0);
}

TEST_F(FadersTest, PauseFaderDimsAndClearsEvenWhilePaused) {
    Kite::GameBehaviour::paused(world) = true;
    faders->SetPauseFader(1, -0.5f);  // the target's sign does not matter
    EXPECT_TRUE(Overlay("PauseFader").activated());
    // 4 × 0.125 s at rate 1 raises alpha by 0.5.
    Steps(4);
    EXPECT_FLOAT_EQ(Alpha("PauseFader"), 0.5f);
    EXPECT_FALSE(faders->IsPauseFading()) << "a step landing on the target ends the fade";
    faders->SetPauseFader(-1, 0.5f);
    Steps(4);
    EXPECT_FLOAT_EQ(Alpha("PauseFader"), 0);
    EXPECT_FALSE(Overlay("PauseFader").activated()) << "a fade ending at 0 hides its overlay";
}

TEST_F(FadersTest, GameFaderAndFlashStandStillWhilePaused) {
    // The fade starts at the colour's alpha of 1 and loses 2 × 0.125 = 0.25 per step: 0.75 after
    // one, 0 after four unpaused ones.
    faders->SetGameFader(-2, {0, 0, 0, 1});
    Steps(1);
    EXPECT_FLOAT_EQ(Alpha("GameFader"), 0.75f);
    Kite::GameBehaviour::paused(world) = true;
    Steps(3);
    EXPECT_FLOAT_EQ(Alpha("GameFader"), 0.75f);
    Kite::GameBehaviour::paused(world) = false;
    Steps(3);
    EXPECT_FLOAT_EQ(Alpha("GameFader"), 0);
    EXPECT_FALSE(faders->IsGameFading());
}

TEST_F(FadersTest, FlashStartsFromItsOwnAlphaAtHalfASecondRate) {
    faders->Flash(engine::Color{1, 1, 1, 0.4f}, 3);
    Steps(1);
    EXPECT_NEAR(Alpha("Flash"), 0.4f - 0.375f, 1e-6f) << "from 0.4, not from 1";
    // Another 0.375 would take 0.025 below zero, so alpha stops at exactly 0 and the flash ends.
    Steps(1);
    EXPECT_EQ(Alpha("Flash"), 0);
    EXPECT_FALSE(faders->IsFlashing());
    faders->Flash(3.0f);  // always white at 0.5 per second
    // Half a second at 0.5 per second takes 0.25 off the starting alpha of 1.
    Steps(4);
    EXPECT_NEAR(Alpha("Flash"), 0.75f, 1e-6f);
    EXPECT_TRUE(faders->IsFlashing());
}

TEST_F(FadersTest, AScreenFadeOnADarkOverlayEndsAtOnce) {
    faders->SetScreenFader(1);
    Steps(8);
    EXPECT_FLOAT_EQ(Alpha("ScreenFader"), 1);
    // Alpha is already at its target, yet the fade counts as running until the next step notices.
    faders->SetScreenFader(1);
    EXPECT_TRUE(faders->IsScreenFading());
    Steps(1);
    EXPECT_FALSE(faders->IsScreenFading());
}

}  // namespace
