// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/object_pooler.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using Kite::ObjectPooler;

// Holds a pool the way the ship holds its exhaust.
class PoolOwner : public engine::Component {
public:
    // The field has the name of the namespace, yet engine::Fields below still resolves, because
    // lookup before :: passes over variables.
    ObjectPooler engine;
    // The string is the key under which scene data holds the pool's own settings, as the authored
    // ship in the last test does.
    void Visit(engine::Fields& f) override { f("engine", engine); }
};
STARWRAP_COMPONENT(PoolOwner);

class ObjectPoolerTest : public ::testing::Test {
protected:
    ObjectPoolerTest() { assets.Template("Puff", R"({"name": "Puff", "position": [1, 2]})"); }
    // Adds one for each matching root, active or not. A copy that has been moved under a parent
    // drops out of the count.
    int Copies() const {
        int n = 0;
        for (auto& root : world.roots()) n += root->name() == "Puff(Clone)";
        return n;
    }
    // Sets up a pool without asking it for anything, so no copies exist yet when it is returned.
    ObjectPooler Pool(int initialize, bool autoGrow) {
        ObjectPooler pool;
        pool.pooledObject = world.Template("Puff");
        pool.initialize = initialize;
        pool.autoGrow = autoGrow;
        return pool;
    }

    // Must stay above the world, whose initializer calls assets.Settings(); members are built in
    // the order of declaration.
    testing_support::TempAssets assets;
    engine::World world{assets.Settings()};
};

TEST_F(ObjectPoolerTest, FirstRequestFillsThePoolAndTheEarliestFreeCopyIsReused) {
    ObjectPooler pool = Pool(5, false);
    EXPECT_EQ(Copies(), 0) << "nothing is made before the first request";
    engine::SceneObject* first = pool.GetAvailableObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Copies(), 5);
    EXPECT_FALSE(first->activated()) << "handed out inactive";
    EXPECT_EQ(first->position(), (engine::Vec3{1, 2, 0})) << "at the template's own place";

    first->SetActivated(true);
    // The first copy is active by now, so the search passes over it to the next free one.
    engine::SceneObject* second = pool.GetAvailableObject();
    EXPECT_NE(second, first);
    first->SetActivated(false);
    EXPECT_EQ(pool.GetAvailableObject(), first) << "deactivating returns a copy to the pool";

    // A copy under an inactive parent is not active in the scene, so it counts as free.
    auto& holder = world.CreateObject("Holder");
    // Parent and copy are switched separately: the copy stays activated itself while its holder
    // decides whether it is active in the scene.
    first->MoveUnder(&holder);
    first->SetActivated(true);
    EXPECT_NE(pool.GetAvailableObject(), first);
    holder.SetActivated(false);
    EXPECT_EQ(pool.GetAvailableObject(), first);
}

TEST_F(ObjectPoolerTest, ExhaustionAndGrowth) {
    struct Case {
        int initialize;
        bool autoGrow;
        bool hasTemplate;
        int handedOut;  // of 4 requests, each copy activated once taken
    };
    // With {2, true, true, 4} the first request makes two copies, which serve requests one and
    // two, and requests three and four add one each. With {0, false, true, 0} there is nothing to
    // hand out and no growth, so all four requests give null.
    const Case cases[] = {
        {0, false, true, 0}, {2, false, true, 2}, {2, true, true, 4}, {0, true, true, 4}, {3, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "initialize " << c.initialize << ", autoGrow " << c.autoGrow);
        ObjectPooler pool = Pool(c.initialize, c.autoGrow);
        if (!c.hasTemplate) pool.pooledObject = nullptr;
        // The cases share one world and earlier copies stay in it, so each case counts from where
        // the last one ended.
        int before = Copies(), handed = 0;
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject* copy = pool.GetAvailableObject();
            if (!copy) continue;
            ++handed;
            // Without this the copy would still count as free, and the next request would return
            // the same one instead of using up the pool.
            copy->SetActivated(true);
        }
        EXPECT_EQ(handed, c.handedOut);
        // A filled pool holds its initial copies even if fewer are taken, hence the maximum:
        // max(2, 2) is 2 without growth and max(2, 4) is 4 with it. With no template, nothing can
        // be copied.
        EXPECT_EQ(Copies() - before, c.hasTemplate ? std::max(c.initialize, c.handedOut) : 0)
            << "growth adds exactly one copy per exhausted request";
    }
}

TEST_F(ObjectPoolerTest, ClearDestroysTheCopiesAndOnlyGrowthRefills) {
    ObjectPooler pool = Pool(2, false);
    ASSERT_NE(pool.GetAvailableObject(), nullptr);
    pool.Clear();
    // Asked before the frame has run, while the cleared copies are still waiting to be destroyed.
    EXPECT_EQ(pool.GetAvailableObject(), nullptr) << "no copy that is about to vanish is handed out";
    world.Step(1.0 / 60);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(pool.GetAvailableObject(), nullptr) << "the pool is not filled afresh";
    // Growth adds the one copy asked for, not the initial two again.
    pool.autoGrow = true;
    EXPECT_NE(pool.GetAvailableObject(), nullptr);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(ObjectPoolerTest, AuthoredInsideItsOwnerAndNotSharedByCopies) {
    assets.Scene("Ship", R"({"objects": [{"name": "Ship", "components": [{"type": "PoolOwner",
        "engine": {"pooledObject": {"template": "Puff"}, "initialize": 3, "autoGrow": true}}]}]})");
    world.LoadSceneNow("Ship");
    engine::SceneObject* ship = world.FindPath("/Ship");
    ObjectPooler& authored = ship->Get<PoolOwner>()->engine;
    EXPECT_EQ(authored.pooledObject->name(), "Puff");
    EXPECT_EQ(authored.initialize, 3);
    EXPECT_TRUE(authored.autoGrow);

    engine::SceneObject* mine = authored.GetAvailableObject();
    // The ship is copied after its pool has been filled. If the copy took over the pool's list,
    // both ships would hand out the same objects; instead each makes three, six in all.
    engine::SceneObject* other = world.Copy(*ship);
    engine::SceneObject* theirs = other->Get<PoolOwner>()->engine.GetAvailableObject();
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(Copies(), 6) << "the copied owner fills a pool of its own";
}

}  // namespace
