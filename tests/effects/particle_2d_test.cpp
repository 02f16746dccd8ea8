// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/game_behaviour.h"
#include "effects/particle_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/solid_sprite.h"

namespace {

using Kite::Particle2D;

// Particles configured directly, the way the ship's exhaust and the aliens' glows use them.
class Particle2DTest : public ::testing::Test {
protected:
    Particle2DTest() {
        sprite = testing_support::SolidSprite("dot", 10, 10);
    }
    // An inactive particle object, ready to be set up and activated.
    Particle2D& Make(engine::SceneObject* parent = nullptr) {
        auto& o = world.CreateObject("Puff", parent);
        // Switched off before the components are added, so that activation happens only once a
        // test has filled in the fields.
        o.SetActivated(false);
        renderer = &o.Add<engine::SpriteRenderer>();
        renderer->sprite = sprite.get();
        return o.Add<Particle2D>();
    }
    void Step(double dt = 1.0 / 60) { world.Step(dt); }

    engine::World world;
    std::unique_ptr<engine::Sprite> sprite;
    // Belongs to the object from the latest Make() call; a test with several particles has to
    // reach the others through Get.
    engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(Particle2DTest, DelayCountsFramesThenMovesWithPerFrameFactors) {
    Particle2D& p = Make();
    p.delay = 3;
    p.ttl = 100;
    p.speed = {10, 4, 0};
    p.constant = {2, 0, 0};
    p.accelaration = 0.5f;
    p.gravity = 1;
    // Hidden the way an emitter leaves a delayed particle; the particle itself must switch the
    // renderer on when the delay is over.
    renderer->SetEnabled(false);
    p.object().SetActivated(true);
    // Half-second frames: a delay in seconds would be over after the first two.
    for (int frame = 1; frame <= 3; ++frame) {
        Step(0.5);
        EXPECT_EQ(p.object().position(), engine::Vec3(0, 0, 0)) << "frame " << frame;
        EXPECT_FALSE(renderer->enabled()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(p.ttl, 100) << "a delayed particle does not age";
    // The fourth frame is the first live one: it moves, ages by 0.5 s and shows the sprite.
    Step(0.5);
    EXPECT_TRUE(renderer->enabled());
    // The first move uses the speed as set; factor and gravity apply once per frame after it.
    EXPECT_FLOAT_EQ(p.object().position().x, (2 + 10) * 0.5f);
    EXPECT_FLOAT_EQ(p.object().position().y, 4 * 0.5f);
    EXPECT_FLOAT_EQ(p.speed.x, 5);
    // The factor comes first, then gravity: 4 × 0.5 - 1 = 1. Gravity is not multiplied by the
    // frame time, which would have given 1.5 here.
    EXPECT_FLOAT_EQ(p.speed.y, 4 * 0.5f - 1);
    EXPECT_FLOAT_EQ(p.ttl, 99.5f);
}

TEST_F(Particle2DTest, BlendsFromStartToShortOfTargetAndNoFactorWhenZero) {
    Particle2D& p = Make();
    // Not a multiple of the 0.1 s step, so rounding cannot shift the frame in which the life runs
    // out.
    p.ttl = 0.45f;
    p.speed = {6, 0, 0};
    p.startColor = {1, 0, 0, 1};
    p.targetColor = {0, 0, 1, 0};
    p.startScale = {0, 0, 0};
    p.targetScale = {2, 4, 0};
    p.doNotDestroyButDeactivate = true;
    p.object().SetActivated(true);
    EXPECT_EQ(renderer->color, p.startColor) << "activation shows the start colour";
    Step(0.1);
    EXPECT_EQ(renderer->color, p.startColor) << "the first live frame is the start colour";
    EXPECT_EQ(p.object().relativeScale(), p.startScale);
    EXPECT_FLOAT_EQ(p.speed.x, 6) << "accelaration 0 leaves the speed alone";
    engine::Color last;
    engine::Vec3 lastScale;
    // Colour and scale are saved before every step, so after the loop they hold the last frame in
    // which the particle was still active. The limit of 10 keeps a particle that never ends from
    // hanging the test.
    for (int i = 0; i < 10 && p.object().activated(); ++i) {
        last = renderer->color;
        lastScale = p.object().relativeScale();
        Step(0.1);
    }
    EXPECT_FALSE(p.object().activated());
    EXPECT_GT(last.r, 0.0f) << "still short of the target in the last visible frame";
    EXPECT_GT(last.a, 0.0f);
    EXPECT_LT(last.r, 1.0f);
    EXPECT_GT(lastScale.x, 1.0f);
    EXPECT_LT(lastScale.x, 2.0f);
    // Scale starts at zero and heads for 2 and 4, so y stays twice x at every point of the blend.
    EXPECT_NEAR(lastScale.y, lastScale.x * 2, 1e-5f);
}

TEST_F(Particle2DTest, EndOfLifeDeactivatesOrDestroysAndMayLeaveItsParent) {
    auto& holder = world.CreateObject("Ship");
    holder.SetPosition({5, 5, 0});
    Particle2D& kept = Make(&holder);
    kept.doNotDestroyButDeactivate = true;
    kept.removeFromParent = true;
    kept.ttl = 0.05f;
    // The offset is relative to the holder at (5, 5), so the world position is (6, 5), and that
    // has to survive the detachment.
    kept.object().SetRelativePosition({1, 0, 0});
    Particle2D& gone = Make();
    gone.ttl = 0.05f;
    // The handles are taken while both objects exist; once the second particle has destroyed
    // itself, the reference to it must not be used.
    engine::Ref<engine::SceneObject> keptObject = &kept.object(), goneObject = &gone.object();
    kept.object().SetActivated(true);
    gone.object().SetActivated(true);
    // This frame takes ttl from 0.05 to -0.05, but the end is tested against the value at the
    // start of a frame, so the particle goes only in the next step.
    Step(0.1);
    EXPECT_TRUE(keptObject->activated()) << "alive while ttl is above 0";
    Step(0.1);
    ASSERT_TRUE(keptObject);
    EXPECT_FALSE(keptObject->activated());
    EXPECT_EQ(keptObject->parent(), nullptr);
    EXPECT_EQ(keptObject->position(), engine::Vec3(6, 5, 0)) << "detached in place";
    EXPECT_FALSE(goneObject) << "without the flag the particle destroys itself";

    // Back in the pool it starts afresh on its next activation.
    kept.ttl = 1;
    // Changed while inactive to show that the next activation reads the field again. The lifetime
    // was used up by the first run, so it had to be set anew as well.
    kept.startColor = {0, 1, 0, 1};
    keptObject->SetActivated(true);
    Step(0.1);
    EXPECT_TRUE(keptObject->activated());
    EXPECT_EQ(kept.Get<engine::SpriteRenderer>()->color, kept.startColor);
}

TEST_F(Particle2DTest, PauseFreezesAndNoRendererMeansNoUpdate) {
    Particle2D& p = Make();
    p.ttl = 1;
    p.speed = {1, 0, 0};
    p.object().SetActivated(true);
    // The flag is returned by reference and belongs to this world, so assigning to it pauses the
    // world at once.
    Kite::GameBehaviour::paused(world) = true;
    Step();
    Step();
    EXPECT_EQ(p.object().position(), engine::Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(p.ttl, 1);
    Kite::GameBehaviour::paused(world) = false;
    Step();
    EXPECT_GT(p.object().position().x, 0);

    auto& bare = world.CreateObject("Bare");
    bare.SetActivated(false);
    auto& lonely = bare.Add<Particle2D>();
    // Shorter than one frame: with a renderer this particle would be gone within the three steps
    // below.
    lonely.ttl = 0.01f;
    lonely.speed = {1, 0, 0};
    bare.SetActivated(true);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(bare.activated()) << "without a sprite renderer it neither moves nor ends";
    EXPECT_EQ(bare.position(), engine::Vec3(0, 0, 0));
}

}  // namespace
