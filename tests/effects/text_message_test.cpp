// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/advanced_object_pooler.h"
#include "core/game_behaviour.h"
#include "effects/text_message.h"
#include "engine/render/font_library.h"
#include "engine/render/world_text.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using Kite::TextMessage;

// Floating texts are tested in two settings. The first fixture builds a message by hand, activates
// it and steps the world, checking colour, position and end of life; life and fade count frames,
// while movement follows elapsed time. The second loads scenes with a Score Message pool and goes
// through TextMessage::Show, which takes a free copy, sets its text and place and starts it. A
// copy is free again once its message has deactivated itself.
class TextMessageTest : public ::testing::Test {
protected:
    // Set up while inactive, so activation starts the message as a pool's caller does.
    TextMessage& Make(int ttl, float speed, bool backToPool = true) {
        auto& o = world.CreateObject("Message");
        o.SetActivated(false);
        auto& text = o.Add<engine::WorldText>();
        text.text = "50+";
        auto& message = o.Add<TextMessage>();
        message.ttl = ttl;
        message.speed = speed;
        message.doNotDestroyButDeactivate = backToPool;
        o.SetPosition({1, 1, 0});
        return message;
    }
    // Needs a WorldText on the same object, as Make() provides; the lookup is not checked.
    static float Alpha(const TextMessage& m) { return m.Get<engine::WorldText>()->color.a; }

    engine::World world;
};

TEST_F(TextMessageTest, FadesByFramesAndDriftsByTime) {
    struct Case {
        float speed;
        double dt;
    };
    // The default rises; a positive speed sinks; a slower frame rate lives as many frames.
    const Case cases[] = {{-0.25f, 1.0 / 60}, {0.5f, 1.0 / 60}, {-0.25f, 1.0 / 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", dt " << c.dt);
        TextMessage& message = Make(4, c.speed);
        engine::SceneObject& o = message.object();
        o.SetActivated(true);
        // With a life of 4, each frame lowers alpha by 1/4, and the first frame still shows the
        // full start colour.
        const float alphas[] = {1, 0.75f, 0.5f, 0.25f};  // start colour first, one step short last
        for (int frame = 0; frame < 4; ++frame) {
            world.Step(c.dt);
            EXPECT_TRUE(o.activated());
            EXPECT_FLOAT_EQ(Alpha(message), alphas[frame]);
            // Speed is subtracted, so a negative one rises. At -0.25 and 1/30 s per step, four
            // frames lift the text from 1 to about 1.033.
            EXPECT_NEAR(o.position().y, 1 - c.speed * c.dt * (frame + 1), 1e-5);
        }
        world.Step(c.dt);
        EXPECT_FALSE(o.activated()) << "back to the pool in the fifth frame";
        EXPECT_NEAR(o.position().y, 1 - c.speed * c.dt * 4, 1e-5) << "without moving";
        EXPECT_EQ(o.position().x, 1);
    }
}

TEST_F(TextMessageTest, AHeldMessageKeepsItsStartColourThenFadesInTheFramesLeft) {
    TextMessage& message = Make(4, 0);
    message.hold = 2;
    message.object().SetActivated(true);
    // Two of the four frames are held. The fade then has two frames of its own and begins at full
    // alpha, which gives 1 and 0.5.
    const float alphas[] = {1, 1, 1, 0.5f};
    for (float alpha : alphas) {
        world.Step(1.0 / 60);
        EXPECT_FLOAT_EQ(Alpha(message), alpha);
    }
    world.Step(1.0 / 60);
    EXPECT_FALSE(message.object().activated()) << "a hold does not lengthen the life";
}

TEST_F(TextMessageTest, ColoursAndLifeAreTakenAtActivation) {
    TextMessage& message = Make(2, 0);
    message.drawOrder = 7;
    engine::SceneObject& o = message.object();
    auto* text = o.Get<engine::WorldText>();
    o.SetActivated(true);
    // Draw order reaches the text on activation itself, before any step.
    EXPECT_EQ(text->drawOrder, 7);
    world.Step(1.0 / 60);
    message.startColor = {1, 0, 0, 1};  // waits for the next activation
    message.targetColor = {0, 0, 1, 0};  // counts from the next frame
    world.Step(1.0 / 60);
    // Halfway through a life of 2, the colour is the midpoint between the new target and the start
    // colour taken at activation. That start was (0, 1, 0, 1): green falls to 0.5 and blue climbs
    // to 0.5, and the red set a moment ago plays no part.
    EXPECT_EQ(text->color, (engine::Color{0, 0.5f, 0.5f, 0.5f}));
    world.Step(1.0 / 60);
    ASSERT_FALSE(o.activated());

    o.SetActivated(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1})) << "restarted from the new start colour, full life";
    // Still active in the second frame, so the life was set back to 2 and not continued from the
    // earlier run.
    world.Step(1.0 / 60);
    EXPECT_TRUE(o.activated());
}

TEST_F(TextMessageTest, PauseFreezesAndEndsDestroyOrDeactivate) {
    TextMessage& frozen = Make(3, -1);
    frozen.object().SetActivated(true);
    world.Step(1.0 / 60);
    Kite::GameBehaviour::paused(world) = true;
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    // One frame of movement at speed -1; the ten paused steps add nothing.
    EXPECT_NEAR(frozen.object().position().y, 1 + 1.0 / 60, 1e-5);
    EXPECT_NEAR(Alpha(frozen), 1, 1e-6);
    Kite::GameBehaviour::paused(world) = false;
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    // Three unpaused frames have now run, the whole life of 3, and the end would come only in a
    // fourth. Had even one paused step counted, the message would be gone.
    EXPECT_TRUE(frozen.object().activated()) << "a paused message does not age";

    TextMessage& instant = Make(0, -1);
    instant.object().SetActivated(true);
    // Held through a handle because this message is destroyed at its end, after which a plain
    // reference could not be tested.
    engine::Ref<engine::SceneObject> destroyed = &Make(5, -1, false).object();
    destroyed->SetActivated(true);
    // A life of 5 ends in the sixth frame, so six steps are the fewest that show the destruction.
    for (int i = 0; i < 6; ++i) world.Step(1.0 / 60);
    EXPECT_FALSE(instant.object().activated());
    EXPECT_EQ(instant.object().position(), (engine::Vec3{1, 1, 0})) << "a life of 0 ends before moving";
    EXPECT_FALSE(destroyed) << "without a pool it is destroyed";
}

// The game's own template in a level's "Score Message" pool.
class ScoreMessagePoolTest : public ::testing::Test {
protected:
    // The three scenes share the pool id and differ in the template and the number of copies. This
    // body runs after the world member has been built, so the files exist only from here on and
    // each test loads its scene afterwards.
    ScoreMessagePoolTest() {
        scenes.Template("Plain", R"({"name": "Plain"})");
        scenes.Scene("Level", R"({"objects": [{"name": "Pools", "components": [{"type": "AdvancedObjectPooler",
            "id": "Score Message", "pooledObject": {"template": "Score Message"}, "initialize": 2}]}]})");
        scenes.Scene("Burst", R"({"objects": [{"name": "Pools", "components": [{"type": "AdvancedObjectPooler",
            "id": "Score Message", "pooledObject": {"template": "Score Message"}, "initialize": 4}]}]})");
        scenes.Scene("No Text", R"({"objects": [{"name": "Pools", "components": [{"type": "AdvancedObjectPooler",
            "id": "Score Message", "pooledObject": {"template": "Plain"}, "initialize": 1}]}]})");
    }
    // Runs before the fixture's members are destroyed, so the world still exists when the fonts
    // are closed.
    void TearDown() override { engine::FontLibrary::CloseAll(); }
    // The temporary folder supplies the scenes and the added root the shipped Score Message
    // template, so both must be listed.
    engine::WorldSettings Settings() const {
        engine::WorldSettings s = scenes.Settings();
        s.assetRoots.push_back(STARWRAP_ASSETS);
        return s;
    }

    // Must be declared before the world, whose initialiser calls Settings() and reads this member.
    testing_support::TempAssets scenes;
    engine::World world{Settings()};
};

TEST_F(ScoreMessagePoolTest, KillsTakeFreeCopiesThatComeBackWhenTheirTextEnds) {
    world.LoadSceneNow("Level");
    engine::SceneObject* templ = world.Template("Score Message");
    ASSERT_NE(templ, nullptr);
    const TextMessage& authored = *templ->Get<TextMessage>();
    EXPECT_TRUE(authored.doNotDestroyButDeactivate) << "pooled messages must come back";
    ASSERT_NE(templ->Get<engine::WorldText>()->font, nullptr);
    EXPECT_EQ(templ->Get<engine::WorldText>()->font->name(), "League Spartan");

    engine::SceneObject* first = TextMessage::Show(world, "50+", {2, 1, 0});
    engine::SceneObject* second = TextMessage::Show(world, "health + 10%", {-1, 0, 0});
    // The pool was given two copies and no step has run since the first call, so neither has come
    // back and the pool does not grow.
    EXPECT_EQ(TextMessage::Show(world, "100+", {0, 0, 0}), nullptr) << "a third kill in the frame finds the pool empty";
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->activated());
    EXPECT_EQ(first->Get<engine::WorldText>()->text, "50+");
    EXPECT_EQ(second->Get<engine::WorldText>()->text, "health + 10%");
    EXPECT_EQ(first->position(), (engine::Vec3{2, 1, 0}));

    // Runs ttl + 1 steps, since a message deactivates in the frame after its last visible one.
    for (int i = 0; i <= authored.ttl; ++i) world.Step(1.0 / 60);
    EXPECT_FALSE(first->activated());
    EXPECT_FALSE(second->activated());

    ASSERT_EQ(TextMessage::Show(world, "75+", {0, 3, 0}), first) << "the earliest free copy is reused";
    world.Step(1.0 / 60);
    EXPECT_EQ(first->Get<engine::WorldText>()->color, authored.startColor) << "restarted";
    // One frame of drift from the new place at y = 3, with nothing left over from the first run.
    EXPECT_NEAR(first->position().y, 3 - authored.speed / 60, 1e-5);
    EXPECT_EQ(first->Get<engine::WorldText>()->drawOrder, authored.drawOrder);

    world.LoadSceneNow("No Text");
    EXPECT_EQ(TextMessage::Show(world, "50+", {0, 0, 0}), nullptr) << "a copy without a text shows nothing";
    // This pool has a single copy, so being offered an inactive one means that the copy Show
    // turned down was never left switched on.
    EXPECT_FALSE(Kite::AdvancedObjectPooler::GetAvailableObject(world, "Score Message")->activated())
        << "and stays in its pool";
}

TEST_F(ScoreMessagePoolTest, KillsInOnePlaceStackTheirPointsInsteadOfOverprinting) {
    world.LoadSceneNow("Burst");
    // Compares the drawn extent of the text instead of object positions, since overlap depends on
    // the size of the glyphs.
    auto box = [](engine::SceneObject* message) { return message->Get<engine::WorldText>()->bounds(); };
    // All four are shown without a step in between, so none has drifted and any difference in
    // height comes from the stacking.
    engine::SceneObject* first = TextMessage::Show(world, "50+", {0, 0, 0});
    engine::SceneObject* second = TextMessage::Show(world, "150+", {0.1f, 0.05f, 0});
    engine::SceneObject* third = TextMessage::Show(world, "50+", {0, 0, 0});
    engine::SceneObject* apart = TextMessage::Show(world, "75+", {5, 0, 0});
    ASSERT_TRUE(first && second && third && apart);
    EXPECT_EQ(first->position(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(apart->position(), (engine::Vec3{5, 0, 0})) << "nothing under it";
    EXPECT_GT(box(second).min().y, box(first).max().y) << "the second climbs over the first";
    EXPECT_GT(box(third).min().y, box(second).max().y) << "the third over both";
    EXPECT_FLOAT_EQ(second->position().x, 0.1f) << "only upwards";
    // With lines of height h, the second text fills h above the first, so the third must start at
    // least h above the first one's top. Staying under 2h leaves less than one line of gap in
    // total.
    EXPECT_LT(box(third).min().y, box(first).max().y + 2 * box(first).size.y) << "a line apart, no more";

    // 91 steps outlast a message of up to 90 frames. If the shipped template is given a longer
    // life, this count has to grow with it, or the pool will still be in use.
    for (int i = 0; i <= 90; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(TextMessage::Show(world, "50+", {0, 0, 0})->position(), (engine::Vec3{0, 0, 0}))
        << "once the others are gone the place is free again";
}

}  // namespace
