// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/sprite_set.h"
#include "engine/scene/world.h"
#include "tests/support/solid_sprite.h"

namespace {

using Kite::SpriteSet;

// Checks how sprites are looked up by set and position in a registry that belongs to the world.
// Make creates a set on an object of its own, which registers it in order of creation, and the
// static lookups then find it by id or by position. The fixture owns the sprites, and the sets
// hold plain pointers to them, so a result is checked by comparing addresses.
class SpriteSetTest : public ::testing::Test {
protected:
    SpriteSetTest() {
        for (int i = 0; i < 4; ++i) sprites.push_back(testing_support::SolidSprite("frame " + std::to_string(i), 4, 4));
    }
    // The id is given after the component has been created on an active object, so lookups have to
    // read the id as it stands when they are called.
    SpriteSet& Make(const std::string& id, std::vector<int> frames) {
        auto& set = world.CreateObject(id).Add<SpriteSet>();
        set.id = id;
        for (int f : frames) set.sprite.push_back(sprites[f].get());
        return set;
    }
    const engine::Sprite* Frame(int i) const { return sprites[i].get(); }

    engine::World world;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

TEST_F(SpriteSetTest, NothingIsFoundWithoutSets) {
    EXPECT_EQ(SpriteSet::Count(world, 0), 0);
    EXPECT_EQ(SpriteSet::GetSprite(world, 0, 0), nullptr);
    // An unknown id counts as -1, which tells it from a set that exists but is empty, counted as
    // 0.
    EXPECT_EQ(SpriteSet::Count(world, "Beacon"), -1);
    EXPECT_EQ(SpriteSet::Find(world, "Beacon"), nullptr);
}

TEST_F(SpriteSetTest, LookupWrapsBothPositions) {
    Make("Beacon", {0, 1, 2});
    Make("Pilot", {3});
    Make("Nothing", {});

    EXPECT_EQ(SpriteSet::FindIndex(world, "Pilot"), 1);
    EXPECT_EQ(SpriteSet::Find(world, "Beacon")->sprite.size(), 3u);
    EXPECT_EQ(SpriteSet::Count(world, "Beacon"), 3);
    EXPECT_EQ(SpriteSet::Count(world, "Shield"), -1);
    EXPECT_EQ(SpriteSet::Count(world, 4), 1) << "set positions wrap: 4 is the second set";
    EXPECT_EQ(SpriteSet::Count(world, -1), 0);

    struct Case {
        const char* id;
        int spriteIndex;
        const engine::Sprite* expected;
    };
    // Sprite positions wrap upwards only: 7 in a set of three gives 7 % 3 = 1, and 5 in a set of
    // one gives 0. A negative position or an empty set gives null.
    const Case cases[] = {
        {"Beacon", 0, Frame(0)}, {"Beacon", 7, Frame(1)}, {"Pilot", 5, Frame(3)},
        {"Beacon", -1, nullptr}, {"Shield", 0, nullptr},  {"Nothing", 2, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteSet::GetSprite(world, c.id, c.spriteIndex), c.expected) << c.id << " " << c.spriteIndex;
    EXPECT_EQ(SpriteSet::GetSprite(world, 3, 2), Frame(2)) << "position 3 of three sets is the first";
    EXPECT_EQ(SpriteSet::GetSprite(world, -2, 0), nullptr);
}

TEST_F(SpriteSetTest, ADestroyedSetLeavesTheRegistry) {
    SpriteSet& first = Make("Beacon", {0});
    Make("Beacon", {1});
    EXPECT_EQ(SpriteSet::GetSprite(world, "Beacon", 0), Frame(0)) << "the first registered serves";
    world.Destroy(&first.object());
    world.Step(1.0 / 60);
    // The second set moves down from position 1 to 0, so a position must not be kept across a
    // destruction.
    EXPECT_EQ(SpriteSet::FindIndex(world, "Beacon"), 0);
    EXPECT_EQ(SpriteSet::GetSprite(world, "Beacon", 0), Frame(1));
}

}  // namespace
