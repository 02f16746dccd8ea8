// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/game_behaviour.h"
#include "core/panel_state.h"
#include "effects/background_image.h"
#include "effects/confetti.h"
#include "effects/confetti_spawner.h"
#include "effects/rotator.h"
#include "engine/anim/animator.h"
#include "tests/support/combat_world.h"

namespace {

using testing_support::CombatWorld;

// A pause panel whose component can be switched off.
struct Panel : Kite::PanelState {
    // Keeps a reference only; the object belongs to the world and has to outlive this panel.
    explicit Panel(engine::SceneObject& object) : object_(object) {}
    engine::SceneObject& PanelObject() override { return object_; }
    bool PanelShowing() const override { return false; }
    // The one answer the test varies, through the flag below.
    bool PanelEnabled() const override { return enabled; }
    engine::InterfaceText* ScoreText() const override { return nullptr; }
    bool enabled = true;
    engine::SceneObject& object_;
};

// Runs the falling confetti and the rotator in a combat world whose view is 10 units each way. The
// background test builds a new world for each screen shape instead.
class DecorativeMotionTest : public ::testing::Test {
protected:
    // Done in the destructor so that the pause is lifted even when a test ends early on a failure.
    ~DecorativeMotionTest() override { Kite::GameBehaviour::paused(arena.world) = false; }

    // Visits objects at any depth. The template itself is named "Piece" without the suffix and so
    // is not counted.
    int Pieces() {
        int count = 0;
        arena.world.ForEachObject([&](engine::SceneObject& o) { count += o.name() == "Piece(Clone)"; });
        return count;
    }
    // A spawner dropping copies of a one-unit piece over the 10 x 10 view.
    Kite::ConfettiSpawner& Spawner(float delay) {
        auto& piece = arena.Make<Kite::Confetti>("Piece", {0, 0, 0});
        // The template stays off, so it does not fall and leave the view itself.
        piece.object().SetActivated(false);
        auto& o = arena.world.CreateObject("Spawner");
        // Kept off until the templates and the delay are set, because the component is created
        // only when its object becomes active and should find them ready.
        o.SetActivated(false);
        auto& spawner = o.Add<Kite::ConfettiSpawner>();
        spawner.pieceTemplates = {&piece.object()};
        spawner.delay = delay;
        o.SetActivated(true);
        return spawner;
    }

    CombatWorld arena;
};

TEST_F(DecorativeMotionTest, TheSpawnerDropsAtMostOnePieceAFrameAlongTheTopWhileOn) {
    Kite::ConfettiSpawner& spawner = Spawner(0.01f);
    EXPECT_EQ(Kite::ConfettiSpawner::instance(arena.world), &spawner);
    EXPECT_FLOAT_EQ(spawner.screenBounds.size.x, 10);
    arena.Steps(60);
    // A second at a delay of 0.01 would call for 100 pieces; the limit of one a frame leaves 60.
    EXPECT_EQ(Pieces(), 60) << "one a frame however small the delay";
    spawner.SetEnabled(false);
    arena.Steps(30);
    EXPECT_EQ(Pieces(), 60);
    spawner.delay = 0.5f;
    spawner.SetEnabled(true);
    // No earlier piece can have left by the end: 150 frames are 2.5 s, and at a top speed of 3
    // that is 7.5 units of a view 10 high.
    int before = Pieces();
    arena.Steps(60);
    EXPECT_EQ(Pieces() - before, 2) << "one every half second";
    arena.world.ForEachObject([&](engine::SceneObject& o) {
        if (o.name() != "Piece(Clone)") return;
        auto* piece = o.Get<Kite::Confetti>();
        // Half the width of the view on either side of the middle.
        EXPECT_LE(std::abs(o.position().x), 5.0f);
        EXPECT_GE(piece->speed, 1.0f);
        EXPECT_LE(piece->speed, 3.0f);
        EXPECT_LE(std::abs(piece->rotationSpeed), 100.0f);
        EXPECT_FLOAT_EQ(piece->screenHeight, 5);
        EXPECT_GE(o.relativeScale().x, 1.5f);
        EXPECT_LE(o.relativeScale().x, 3.0f);
    });
}

// A piece falls and spins, and goes in the first frame in which it is below -screenHeight.
// An ordinary pause stops only its animation; a pause under a switched-off panel stills it.
TEST_F(DecorativeMotionTest, APieceFallsThroughAnOrdinaryPauseAndGoesBelowTheView) {
    // Starts 0.1 above the lower limit, so that a single frame at speed 6 brings it just to -5.
    auto& piece = arena.Make<Kite::Confetti>("Piece", {0, -4.9f, 0});
    auto& animator = piece.object().Add<engine::Animator>();
    piece.speed = 6;
    piece.rotationSpeed = 60;
    piece.screenHeight = 5;
    // Becomes empty when the object is destroyed, unlike the plain reference, which must not be
    // used after that.
    engine::Ref<engine::SceneObject> there = &piece.object();
    Panel panel(arena.world.CreateObject("Panel"));
    Kite::PanelState::pause.Publish(arena.world, &panel);
    Kite::GameBehaviour::paused(arena.world) = true;
    // One frame is 1/60 s: 6 / 60 = 0.1 units of fall and 60 / 60 = 1 degree of turn.
    arena.Steps(1);
    EXPECT_FALSE(animator.enabled());
    EXPECT_NEAR(piece.object().position().y, -5.0f, 1e-4f) << "fell 0.1 in the pause";
    EXPECT_NEAR(piece.object().angle(), 1, 1e-3f);
    panel.enabled = false;
    // Five moving frames would take the piece to -5.5 and out of the world, so its staying at -5
    // shows that it stood still.
    arena.Steps(5);
    EXPECT_NEAR(piece.object().position().y, -5.0f, 1e-4f) << "still under a switched-off panel";
    Kite::GameBehaviour::paused(arena.world) = false;
    // Falls to -5.1, the first position below the limit.
    arena.Steps(1);
    EXPECT_FALSE(there) << "below -5 in this frame";
    // The panel is a local object, so it has to be withdrawn before it goes out of scope and
    // leaves a dangling pointer behind.
    Kite::PanelState::pause.Withdraw(arena.world, &panel);
}

// Whatever the view's shape, the background covers it and overflows in one direction only;
// the stored level picks the sprite, wrapping round the list, and overhead enlarges it.
TEST_F(DecorativeMotionTest, TheBackgroundOfTheStoredLevelCoversEveryView) {
    struct Case {
        engine::Vec2 screen;
        int levelIndex, sprites, shown;
        float overhead;
    };
    // With four sprites, level 9 shows 9 % 4 = 1 and level -3 also wraps to 1. The -1 marks the
    // case without a list, where no choice of sprite is checked.
    const Case cases[] = {{{1024, 768}, 0, 1, 0, 1},   {{1920, 1080}, 9, 4, 1, 1},   {{2560, 1080}, 2, 4, 2, 1},
                          {{1920, 1080}, -3, 4, 1, 1}, {{1920, 1080}, 0, 1, 0, 1.1f}, {{1920, 1080}, 5, 0, -1, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " level " << c.levelIndex);
        CombatWorld view;
        // Screen and stored level are set before the object is switched on below, since the
        // background takes its sprite and scale from them at that point.
        view.world.screen() = {static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)};
        view.world.preferences().SetInteger("levelIndex", c.levelIndex);
        auto& o = view.world.CreateObject("Background");
        o.SetActivated(false);
        auto& renderer = o.Add<engine::SpriteRenderer>();
        const engine::Sprite* first = view.Square(400);
        renderer.sprite = first;
        auto& background = o.Add<Kite::BackgroundImage>();
        // The list begins with the sprite the renderer already has; the others are separate
        // squares, so comparing pointers tells which was picked.
        for (int i = 0; i < c.sprites; ++i) background.backgrounds.push_back(i == 0 ? first : view.Square(400));
        background.overhead = c.overhead;
        o.SetActivated(true);
        if (c.shown >= 0) { EXPECT_EQ(renderer.sprite, background.backgrounds[c.shown]); }
        float height = 10, width = height * c.screen.x / c.screen.y;
        // The larger side of the view divided by the square's 4 units: 1920 x 1080 is 17.78 wide,
        // so the scale is 4.44. Without a list the cover stays 1, but the overhead still applies
        // and gives 1.1.
        float cover = c.sprites ? std::max(width, height) / 4 : 1;
        EXPECT_NEAR(o.relativeScale().x, cover * c.overhead, 1e-4f);
        EXPECT_NEAR(o.relativeScale().y, cover * c.overhead, 1e-4f);
        // An overhead above 1 enlarges both sides beyond the view, so an exact fit can be expected
        // only without it.
        if (c.sprites && c.overhead == 1) {
            engine::Vec3 size = renderer.bounds().size;
            EXPECT_GE(size.x, width - 1e-3f);
            EXPECT_GE(size.y, height - 1e-3f);
            // At least one side matches the view, which rules out a background larger than it
            // needs to be.
            EXPECT_TRUE(std::abs(size.x - width) < 1e-3f || std::abs(size.y - height) < 1e-3f);
        }
    }
}

TEST_F(DecorativeMotionTest, TheRotatorTurnsADegreeASecondByDefaultPausedOrNot) {
    auto& o = arena.world.CreateObject("Wheel");
    o.Add<Kite::Rotator>();
    Kite::GameBehaviour::paused(arena.world) = true;
    // 90 frames are 1.5 s, and at one degree a second the wheel turns 1.5 degrees despite the
    // pause.
    arena.Steps(90);
    EXPECT_NEAR(o.angle(), 1.5f, 1e-3f);
}

}  // namespace
