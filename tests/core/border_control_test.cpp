// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/border_control.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/solid_sprite.h"

namespace {

using Kite::BorderControl;

// Puts objects with a border rule in front of a real camera and lets world.Step decide what is in
// view. The tests move the camera or place objects far away, so the rules fire through the same
// render pass as in play.
class BorderControlTest : public ::testing::Test {
protected:
    BorderControlTest() : render(world) {
        camera = &world.CreateObject("Camera");
        camera->Add<engine::Camera>();
        square = testing_support::SolidSprite("square", 50, 50);
    }
    // The sprite is needed because visibility is decided for renderers. The behaviour is set
    // before the first step, so no frame runs with the default.
    BorderControl& Make(BorderControl::Behaviour behaviour, engine::Vec3 at) {
        auto& o = world.CreateObject("Rock");
        o.SetPosition(at);
        o.Add<engine::SpriteRenderer>().sprite = square.get();
        auto& border = o.Add<BorderControl>();
        border.behaviour = behaviour;
        return border;
    }
    // Seen once, then out of every view because the camera looks elsewhere.
    void LeaveTheView() {
        world.Step(1.0 / 60);
        // Moving the camera rather than the objects keeps their positions untouched, so a later
        // change can only come from the border rule.
        camera->SetPosition({100, 0, 0});
        world.Step(1.0 / 60);
    }

    engine::World world;
    engine::RenderSystem render;
    engine::SceneObject* camera = nullptr;
    std::unique_ptr<engine::Sprite> square;
};

TEST_F(BorderControlTest, LeavingTheViewMirrorsDeactivatesOrDestroys) {
    // Held in Refs because one of the objects will be destroyed, and its Ref can still be tested
    // afterwards.
    engine::Ref<BorderControl> reappear = &Make(BorderControl::Reappear, {3, -2, 1});
    engine::Ref<BorderControl> deactivate = &Make(BorderControl::Deactivate, {1, 1, 0});
    engine::Ref<BorderControl> destroy = &Make(BorderControl::Destroy, {-1, 1, 0});
    LeaveTheView();
    // All three coordinates change sign, depth included: (3, -2, 1) becomes (-3, 2, -1).
    EXPECT_EQ(reappear->object().position(), (engine::Vec3{-3, 2, -1}));
    EXPECT_TRUE(reappear->object().activated());
    EXPECT_FALSE(deactivate->object().activated());
    // Deactivation does not move the object, unlike Reappear.
    EXPECT_EQ(deactivate->object().position(), (engine::Vec3{1, 1, 0}));
    // Visibility is settled after the frame's destructions, so it goes at the end of the next.
    world.Step(1.0 / 60);
    EXPECT_FALSE(destroy);
}

TEST_F(BorderControlTest, AShotThatComesOutUnseenIsRetiredUnlessItReappears) {
    // At x = 50 the object starts outside the view and never enters it, so there is no moment of
    // leaving that could retire it.
    engine::Ref<BorderControl> deactivate = &Make(BorderControl::Deactivate, {50, 0, 0});
    engine::Ref<BorderControl> reappear = &Make(BorderControl::Reappear, {50, 0, 0});
    engine::Ref<BorderControl> seen = &Make(BorderControl::Deactivate, {0, 0, 0});
    world.Step(1.0 / 60);
    EXPECT_TRUE(deactivate->object().activated()) << "one unseen frame is allowed: the pass has not run yet";
    world.Step(1.0 / 60);
    EXPECT_FALSE(deactivate->object().activated());
    // Without ever having been seen it is not mirrored either; otherwise it would now be at x =
    // -50.
    EXPECT_EQ(reappear->object().position(), (engine::Vec3{50, 0, 0}));
    world.Step(1.0 / 60);
    // Three frames in view have passed, which shows that only unseen frames are counted.
    EXPECT_TRUE(seen->object().activated());
    // Reused as a pool would do it. The count from its first life must start over, or the frame
    // allowed before the render pass would already be used up.
    deactivate->object().SetActivated(true);
    deactivate->object().SetPosition({0, 0, 0});
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_TRUE(deactivate->object().activated()) << "a new shot counts its unseen frames afresh";
}

TEST_F(BorderControlTest, AnInactiveObjectIsLeftAlone) {
    BorderControl& border = Make(BorderControl::Reappear, {3, -2, 0});
    border.object().SetActivated(false);
    // Called directly, since the object is inactive. An active one would have been moved to (-3,
    // 2, 0).
    border.OnLeftView();
    EXPECT_EQ(border.object().position(), (engine::Vec3{3, -2, 0}));
}

}  // namespace
