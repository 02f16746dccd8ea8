// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/load_error.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_assets.h"

namespace {

int creations = 0, destructions = 0, frameCalls = 0;

// A component with state of every kind a life leaves behind: an authored field, running
// state the dump shows, members no Visit names, memory grown while alive.
class Lived : public engine::Component {
public:
    int speed = 1;
    float timer = 0;
    int hits = 0;
    std::vector<int> trail;
    engine::Ref<engine::SceneObject> nose;
    void Visit(engine::Fields& f) override { f("speed", speed)("nose", nose).Runtime("timer", timer); }
    void OnCreate() override { ++creations; }
    void OnFrame() override { ++frameCalls; }
    void OnDestroyed() override { ++destructions; }
};
STARWRAP_COMPONENT(Lived);

class KeptCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        creations = destructions = frameCalls = 0;
        assets.Template("Rock", R"({"name": "Rock", "pool": 4, "position": [1, 2],
            "components": [{"type": "Lived", "speed": 7, "nose": "/Rock/Nose"}],
            "children": [{"name": "Nose", "components": [{"type": "Lived"}]}]})");
        assets.Template("Spark", R"({"name": "Spark", "components": [{"type": "SpriteRenderer"}]})");
        assets.Template("Glint", R"({"name": "Glint", "components": [{"type": "SpriteRenderer"}]})");
    }
    testing_support::TempAssets assets;
};

// A destroyed copy comes back as the next copy of its template, its last life gone: fields
// back to the template's, every other member a new component's, its place, activation,
// name and hooks as a copy made anew has them; refs to the last life stay null.
TEST_F(KeptCopiesTest, ACopyDestroyedInPlayIsTheNextCopyMadeAfresh) {
    engine::World world(assets.Settings());
    engine::SceneObject* rock = world.Copy(*world.Template("Rock"));
    auto* lived = rock->Get<Lived>();
    lived->speed = 99, lived->timer = 5, lived->hits = 3;
    lived->trail.assign(10, 1);
    rock->SetName("Broken");
    rock->SetPosition({8, 8, 0});
    rock->Find("Nose")->SetActivated(false);
    rock->Find("Nose")->Get<Lived>()->SetEnabled(false);
    world.Step(1.0 / 60);
    const engine::Ref<engine::SceneObject> lastLife(rock);
    const engine::Ref<Lived> lastComponent(lived);
    world.Destroy(rock);
    world.Step(1.0 / 60);
    EXPECT_EQ(destructions, 2);
    EXPECT_FALSE(lastLife);

    engine::SceneObject* again = world.Copy(*world.Template("Rock"), {3, 4, 0}, {});
    ASSERT_EQ(again, rock) << "the kept copy is handed out";
    EXPECT_FALSE(lastLife) << "a ref to the last life reads null in the next";
    EXPECT_FALSE(lastComponent);
    EXPECT_EQ(again->name(), "Rock(Clone)");
    EXPECT_EQ(again->position(), (engine::Vec3{3, 4, 0}));
    auto* renewed = again->Get<Lived>();
    EXPECT_EQ(renewed->speed, 7);
    EXPECT_EQ(renewed->timer, 0);
    EXPECT_EQ(renewed->hits, 0);
    EXPECT_TRUE(renewed->trail.empty());
    EXPECT_EQ(renewed->nose.get(), again->Find("Nose")) << "references inside the tree point into it";
    EXPECT_TRUE(again->Find("Nose")->activeInScene());
    EXPECT_TRUE(again->Find("Nose")->Get<Lived>()->running());
    EXPECT_EQ(creations, 4) << "both lives were created";
    frameCalls = 0;
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(frameCalls, 4) << "both components back in the frame, a call each a frame";
}

// A copy whose tree changed in its life (a child gone, a component added) is not what its
// template makes, so it is freed rather than kept.
TEST_F(KeptCopiesTest, ACopyThatChangedShapeIsNotKept) {
    engine::World world(assets.Settings());
    engine::SceneObject* lost = world.Copy(*world.Template("Rock"));
    world.Destroy(lost->Find("Nose"));
    world.Step(1.0 / 60);
    engine::SceneObject* grown = world.Copy(*world.Template("Rock"));
    grown->Add<Lived>();
    world.Destroy(lost), world.Destroy(grown);
    world.Step(1.0 / 60);
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject* copy = world.Copy(*world.Template("Rock"));
        EXPECT_EQ(copy->childCount(), 1u);
        EXPECT_EQ(copy->components().size(), 1u);
    }
}

// A template's pool is filled when it loads: once the world's own lists have their room,
// copies of it come and go without taking memory, those never handed out before included.
TEST_F(KeptCopiesTest, CopiesOfAFilledPoolAllocateNothing) {
    engine::World world(assets.Settings());
    engine::SceneObject* rock = world.Template("Rock");
    world.Destroy(world.Copy(*rock));
    world.Step(1.0 / 60);
    std::vector<engine::SceneObject*> copies;
    copies.reserve(4);
    counting_allocator::Start();
    for (int i = 0; i < 4; ++i) copies.push_back(world.Copy(*rock));
    world.Step(1.0 / 60);
    for (engine::SceneObject* copy : copies) world.Destroy(copy);
    world.Step(1.0 / 60);
    EXPECT_EQ(counting_allocator::Stop(), 0);
}

// A renewed renderer draws as one made now: over what was made during its rest.
TEST_F(KeptCopiesTest, ARenewedRendererDrawsOverOlderOnes) {
    engine::World world(assets.Settings());
    engine::SceneObject* spark = world.Copy(*world.Template("Spark"));
    world.Destroy(spark);
    world.Step(1.0 / 60);
    auto* glint = world.Copy(*world.Template("Glint"))->Get<engine::SpriteRenderer>();
    auto* renewed = world.Copy(*world.Template("Spark"))->Get<engine::SpriteRenderer>();
    ASSERT_EQ(&renewed->object(), spark);
    EXPECT_GT(renewed->serial(), glint->serial());
}

TEST_F(KeptCopiesTest, APoolThatIsNotACountIsALoadError) {
    for (const char* pool : {"-1", "5000", "\"many\"", "2.5"}) {
        SCOPED_TRACE(pool);
        assets.Template("Bad", std::string(R"({"name": "Bad", "pool": )") + pool + "}");
        engine::World world(assets.Settings());
        try {
            world.LoadTemplate("Bad");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("pool"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
