// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

// Checks what World::Copy makes of an object tree: which objects its references point to, what
// name, placement and fields it gets, and when its creation hook runs. The fixture writes a Ship
// template whose Linked components refer to each other, to objects of their own tree and to the
// Rock template outside it. Each test builds a world on those files, copies a template or a live
// object, and looks at the copy through its Linked components.
struct Stats {
    int hitPoints = 1;
    float mass = 1;
    void Visit(engine::Fields& f) { f("hitPoints", hitPoints)("mass", mass); }
};

// A component whose fields reach inside and outside its tree.
class Linked : public engine::Component {
public:
    engine::Ref<engine::SceneObject> nose;
    engine::Ref<engine::SceneObject> outside;
    engine::Ref<Linked> partner;
    std::vector<engine::Ref<engine::SceneObject>> parts;
    Stats stats;
    // Visit does not name this counter: it tells how often OnCreate ran on this one component, 0
    // while it has never been active.
    int creations = 0;
    void Visit(engine::Fields& f) override {
        f("nose", nose)("outside", outside)("partner", partner)("parts", parts)("stats", stats);
    }
    void OnCreate() override { ++creations; }
};
STARWRAP_COMPONENT(Linked);

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ship and Nose name each other as partner, so neither reference can be resolved before
        // both objects exist. The path names an object; the field receives that object's Linked.
        assets.Template("Ship", R"({"name": "Ship", "position": [1, 2], "rotation": 90, "scale": 2,
            "components": [{"type": "Linked", "nose": "/Ship/Nose", "outside": {"template": "Rock"},
                            "partner": "/Ship/Nose", "parts": ["/Ship", "/Ship/Nose"],
                            "stats": {"hitPoints": 7, "mass": 2.5}}],
            "children": [{"name": "Nose", "position": [0.5, 0],
                          "components": [{"type": "Linked", "partner": "/Ship"}]}]})");
        assets.Template("Rock", R"({"name": "Rock", "active": false, "components": [{"type": "Linked"}]})");
    }
    testing_support::TempAssets assets;
};

TEST_F(CopyTest, CopyRemapsReferencesIntoTheCopyAndKeepsOthers) {
    engine::World world(assets.Settings());
    engine::SceneObject* ship = world.Template("Ship");
    ASSERT_NE(ship, nullptr);
    engine::SceneObject* copy = world.Copy(*ship);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Ship(Clone)");
    EXPECT_EQ(copy->child(0)->name(), "Nose") << "only the copied root is renamed";

    auto* linked = copy->Get<Linked>();
    engine::SceneObject* nose = copy->Find("Nose");
    // Addresses are compared because the template's nose has the same name and would pass a check
    // by name.
    EXPECT_EQ(linked->nose.get(), nose);
    EXPECT_EQ(linked->partner.get(), nose->Get<Linked>());
    EXPECT_EQ(nose->Get<Linked>()->partner.get(), linked);
    ASSERT_EQ(linked->parts.size(), 2u);
    EXPECT_EQ(linked->parts[0].get(), copy);
    EXPECT_EQ(linked->parts[1].get(), nose);
    EXPECT_EQ(linked->outside.get(), world.Template("Rock")) << "a reference out of the tree is kept";
    EXPECT_EQ(linked->stats.hitPoints, 7);
    EXPECT_FLOAT_EQ(linked->stats.mass, 2.5f);

    // Placement comes along: the nose sits half a unit ahead, turned and doubled with its parent.
    EXPECT_NEAR(nose->position().x, 1.0f, 1e-5f);
    // Half a unit doubled is (1, 0), a quarter turn makes it (0, 1), and the ship's place (1, 2)
    // added gives (1, 3).
    EXPECT_NEAR(nose->position().y, 3.0f, 1e-5f);
    // Creation ran inside the copy call, and never on the stored template.
    EXPECT_EQ(linked->creations, 1);
    EXPECT_EQ(ship->Get<Linked>()->creations, 0);
}

TEST_F(CopyTest, CopyOfAnInactiveTemplateWaitsForActivation) {
    engine::World world(assets.Settings());
    engine::SceneObject* rock = world.Copy(*world.Template("Rock"), {3, 4, 0}, engine::Quat::AboutZ(45));
    auto* linked = rock->Get<Linked>();
    EXPECT_EQ(linked->creations, 0);
    EXPECT_FALSE(rock->activeInScene());
    rock->SetActivated(true);
    EXPECT_EQ(linked->creations, 1);
    EXPECT_NEAR(rock->angle(), 45.0f, 1e-4f);
    EXPECT_EQ(rock->position(), (engine::Vec3{3, 4, 0}));
}

TEST_F(CopyTest, CopyOfALiveObjectCopiesItsCurrentFields) {
    engine::World world(assets.Settings());
    engine::SceneObject* first = world.Copy(*world.Template("Ship"));
    // The template says 7, so a second copy that read the template instead of the live object
    // would show 7.
    first->Get<Linked>()->stats.hitPoints = 3;
    engine::SceneObject* second = world.Copy(*first);
    EXPECT_EQ(second->name(), "Ship(Clone)(Clone)");
    EXPECT_EQ(second->Get<Linked>()->stats.hitPoints, 3);
    EXPECT_EQ(second->Get<Linked>()->nose.get(), second->Find("Nose"));
}

}  // namespace
