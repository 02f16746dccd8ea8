// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/advanced_object_pooler.h"
#include "engine/scene/state_records.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using Kite::AdvancedObjectPooler;

// Gives every test two templates with different names, so that the name of a copy tells which pool
// it came from. A test writes its own scene with the pools, loads it and then asks for copies
// through the static functions, which look the pool up in the world.
class AdvancedObjectPoolerTest : public ::testing::Test {
protected:
    AdvancedObjectPoolerTest() {
        assets.Template("Bolt", R"({"name": "Bolt"})");
        assets.Template("Spark", R"({"name": "Spark"})");
        assets.Scene("Empty", R"({"objects": []})");
    }
    // Counts objects at the root of the world whose name matches exactly. Inactive copies are
    // included, so a pool's whole stock can be counted before anything is taken from it.
    int Copies(const std::string& name) const {
        int n = 0;
        for (auto& root : world.roots()) n += root->name() == name;
        return n;
    }
    // Takes a copy and puts it to use, as a gun does with a bullet.
    engine::SceneObject* Take(const std::string& id) {
        // The pool hands out an inactive copy, and it is the activation that marks it as taken.
        // Without it the next request could return the same copy. Null comes back when the pool is
        // unknown or exhausted.
        engine::SceneObject* copy = AdvancedObjectPooler::GetAvailableObject(world, id);
        if (copy) copy->SetActivated(true);
        return copy;
    }

    // Must stand before world, whose initializer takes its settings from it.
    testing_support::TempAssets assets;
    engine::World world{assets.Settings()};
};

TEST_F(AdvancedObjectPoolerTest, UnnamedPoolsAreCalledByTheirPlaceAndPoolsWithoutTemplateStayOut) {
    // The second pool has no template and gets no place, so the other three are numbered 0, 1 and
    // 2. The last one is therefore called "2", although it is the fourth in the list.
    assets.Scene("Pools", R"({"objects": [{"name": "Pools", "components": [
        {"type": "AdvancedObjectPooler", "pooledObject": {"template": "Bolt"}},
        {"type": "AdvancedObjectPooler", "id": "Nothing", "initialize": 3},
        {"type": "AdvancedObjectPooler", "id": "Bolts", "pooledObject": {"template": "Bolt"}},
        {"type": "AdvancedObjectPooler", "pooledObject": {"template": "Bolt"}}]}]})");
    world.LoadSceneNow("Pools");

    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "0"), 0);
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "Bolts"), 1);
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "2"), 2) << "named after the two pools before it";
    // Place 1 belongs to a pool with an id of its own, so no pool goes by the number.
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "1"), -1);
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "bolts"), -1) << "ids compare exactly";
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "Nothing"), -1);
    EXPECT_EQ(AdvancedObjectPooler::Find(world, "Nothing"), nullptr);
    EXPECT_EQ(AdvancedObjectPooler::GetAvailableObject(world, "Nothing"), nullptr);
    EXPECT_EQ(AdvancedObjectPooler::Find(world, "Bolts")->id, "Bolts");
    // 3 is one past the last place, and -1 is what FindIndex returns for an unknown id. Both give
    // null, so the result of a failed search can be passed straight on.
    EXPECT_EQ(AdvancedObjectPooler::GetAvailableObject(world, 3), nullptr);
    EXPECT_EQ(AdvancedObjectPooler::GetAvailableObject(world, -1), nullptr);
    // The dump lists the ids in order of place, including the two that were made up from the
    // numbers.
    EXPECT_EQ(engine::StateRecords::Dump(world)["AdvancedObjectPooler._objectPooler"], (nlohmann::json{"0", "Bolts", "2"}));
}

TEST_F(AdvancedObjectPoolerTest, ThePoolRegisteredFirstServesUntilItIsDestroyed) {
    // Both pools have the same id but different templates, so the copy's name reveals which of
    // them answered.
    assets.Scene("Twins", R"({"objects": [
        {"name": "First", "components": [{"type": "AdvancedObjectPooler", "id": "Shots",
            "pooledObject": {"template": "Bolt"}, "autoGrow": true}]},
        {"name": "Second", "components": [{"type": "AdvancedObjectPooler", "id": "Shots",
            "pooledObject": {"template": "Spark"}, "autoGrow": true}]}]})");
    world.LoadSceneNow("Twins");
    EXPECT_EQ(Take("Shots")->name(), "Bolt(Clone)");
    // The first copy is still in use. The first pool grows rather than letting the request fall
    // through to its twin.
    EXPECT_EQ(Take("Shots")->name(), "Bolt(Clone)");

    world.Destroy(world.FindPath("/First"));
    // Destroy takes effect in the course of a frame, so a step has to pass before the places are
    // looked at again.
    world.Step(1.0 / 60);
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "Shots"), 0) << "the later pool moves down";
    EXPECT_EQ(Take("Shots")->name(), "Spark(Clone)");
}

TEST_F(AdvancedObjectPoolerTest, CopiesAreMadeAtCreationHandedOutInactiveAndGrowOnlyWhenAllowed) {
    assets.Scene("Guns", R"({"objects": [{"name": "Pools", "components": [
        {"type": "AdvancedObjectPooler", "id": "Fixed", "pooledObject": {"template": "Bolt"}, "initialize": 2},
        {"type": "AdvancedObjectPooler", "id": "Grows", "pooledObject": {"template": "Spark"}, "initialize": 1,
         "autoGrow": true}]}]})");
    world.LoadSceneNow("Guns");
    // Counted straight after the load, with no step in between, so the copies must already have
    // been made by then.
    EXPECT_EQ(Copies("Bolt(Clone)"), 2);
    EXPECT_EQ(Copies("Spark(Clone)"), 1);

    // Taken directly and not through Take, so that the copy can be seen in its inactive state
    // first.
    engine::SceneObject* a = AdvancedObjectPooler::GetAvailableObject(world, "Fixed");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activated());
    a->SetActivated(true);
    engine::SceneObject* b = Take("Fixed");
    EXPECT_NE(b, a);
    EXPECT_EQ(Take("Fixed"), nullptr) << "exhausted without growth";
    a->SetActivated(false);
    // Deactivating a copy is all it takes to give it back. b is still in use, so the pool can only
    // return a.
    EXPECT_EQ(AdvancedObjectPooler::Find(world, "Fixed")->GetAvailableObject(), a);
    // Still two: the failed request made no copy, and the returned one was used again.
    EXPECT_EQ(Copies("Bolt(Clone)"), 2);

    // The pool starts with one copy. The first request uses it and the next two make one each,
    // which gives 1 + 2 = 3.
    for (int i = 0; i < 3; ++i) ASSERT_NE(Take("Grows"), nullptr);
    EXPECT_EQ(Copies("Spark(Clone)"), 3) << "one new copy per exhausted request";
    // All three copies are in use at this point, so the request by index has to make the pool grow
    // as well.
    EXPECT_EQ(AdvancedObjectPooler::GetAvailableObject(world, AdvancedObjectPooler::FindIndex(world, "Grows"))->name(),
              "Spark(Clone)");
}

TEST_F(AdvancedObjectPoolerTest, ASceneLoadTakesThePoolsAndTheirCopiesAway) {
    assets.Scene("Level", R"({"objects": [{"name": "Pools", "components": [
        {"type": "AdvancedObjectPooler", "id": "Shots", "pooledObject": {"template": "Bolt"}, "initialize": 1}]}]})");
    world.LoadSceneNow("Level");
    // A Ref turns false when its object is destroyed; a plain pointer could not be tested after
    // the next load.
    engine::Ref<engine::SceneObject> copy = AdvancedObjectPooler::GetAvailableObject(world, "Shots");
    ASSERT_TRUE(copy);

    world.LoadSceneNow("Empty");
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "Shots"), -1);
    EXPECT_FALSE(copy) << "pool copies do not survive a scene load";

    // Loading the same scene again must start from place 0, which shows that the first load left
    // no registration behind.
    world.LoadSceneNow("Level");
    EXPECT_EQ(AdvancedObjectPooler::FindIndex(world, "Shots"), 0);
    EXPECT_NE(AdvancedObjectPooler::GetAvailableObject(world, "Shots"), nullptr);
}

}  // namespace
