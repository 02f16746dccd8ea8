// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/instance_list.h"
#include "core/single_instance.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/state_records.h"
#include "engine/scene/world.h"

namespace {

// Published while it lives; notes what its own creation and destruction hooks read.
class Beacon : public engine::Component {
public:
    // A constant that holds no pointer itself: the published object is kept per world and read
    // with instance(world). The string names its record in the state dump.
    static constexpr Kite::SingleInstance<Beacon, "test.Beacon.instance"> instance{};
    // Publishing is attached to the component type, so the hooks below need no code for it. The
    // constant is a template argument and so has to be known at compile time.
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<Beacon, instance>(type); }
    void OnCreate() override { publishedAtCreate = instance(world()); }
    // Writes through a pointer into the test's own variable, because the component itself can no
    // longer be read once it is destroyed.
    void OnDestroyed() override {
        if (publishedAtDestroy) *publishedAtDestroy = instance(world());
    }
    Beacon* publishedAtCreate = nullptr;
    Beacon** publishedAtDestroy = nullptr;
};
STARWRAP_COMPONENT(Beacon);

// The first one created keeps the place until it goes.
class Keeper : public engine::Component {
public:
    // The same kind of place as Beacon's. The helper called in Describe alone makes the difference
    // between the latest and the first one winning.
    static constexpr Kite::SingleInstance<Keeper, "test.Keeper.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishFirstWhileAlive<Keeper, instance>(type); }
};
STARWRAP_COMPONENT(Keeper);

// Listed while it lives; notes whether its own creation and destruction hooks find it listed.
class Member : public engine::Component {
public:
    // Like the single instance, a constant that stands for a list kept in each world.
    static constexpr Kite::InstanceList<Member, "test.Member.members"> members{};
    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<Member, members>(type); }
    void OnCreate() override { listedAtCreate = Listed(); }
    void OnDestroyed() override {
        if (listedAtDestroy) *listedAtDestroy = Listed();
    }
    // Asks the list of the member's own world, so a member of another world would not count.
    bool Listed() const { return members(world()).Contains(this); }
    bool listedAtCreate = false;
    bool* listedAtDestroy = nullptr;
};
STARWRAP_COMPONENT(Member);

// Not a component, so nothing lists it by itself; the test adds it by hand.
struct Marker {};
constexpr Kite::InstanceList<Marker, "test.markers"> markers{};

// Destroy only requests the removal; one frame carries it out, and the destruction hooks have run
// after it.
void Finish(engine::World& world) { world.Step(1.0 / 60); }

TEST(SingleInstanceTest, AComponentIsPublishedFromItsCreationToItsDestruction) {
    engine::World world;
    auto& inactive = world.CreateObject("Off");
    inactive.SetActivated(false);
    Beacon& waiting = inactive.Add<Beacon>();
    EXPECT_EQ(Beacon::instance(world), nullptr) << "not created while its object is off";

    Beacon& first = world.CreateObject("First").Add<Beacon>();
    EXPECT_EQ(first.publishedAtCreate, &first) << "its own creation hook already finds it";
    EXPECT_EQ(Beacon::instance(world), &first);
    // Creation happens now, after that of the first beacon, though this component was added
    // earlier. The order of creation counts, not the order of adding.
    inactive.SetActivated(true);
    EXPECT_EQ(Beacon::instance(world), &waiting) << "the latest created wins";

    world.Destroy(&first.object());
    Finish(world);
    // The first beacon had already been replaced, so its withdrawal must not clear the place the
    // other one holds.
    EXPECT_EQ(Beacon::instance(world), &waiting) << "one no longer published leaves the place alone";
    // Starts out non-null, so a null afterwards proves both that the hook ran and that it found
    // the place empty.
    Beacon* readAtDestroy = &waiting;
    waiting.publishedAtDestroy = &readAtDestroy;
    world.Destroy(&inactive);
    Finish(world);
    EXPECT_EQ(readAtDestroy, nullptr) << "withdrawn before its own destruction hook";
    EXPECT_EQ(Beacon::instance(world), nullptr);
}

TEST(SingleInstanceTest, TheFirstCreatedStaysUntilItGoes) {
    engine::World world;
    Keeper& first = world.CreateObject("First").Add<Keeper>();
    // Finds the place taken and is not published. Nothing remembers it as a successor, which is
    // why the place is empty at the end.
    world.CreateObject("Second").Add<Keeper>();
    EXPECT_EQ(Keeper::instance(world), &first);
    world.Destroy(&first.object());
    Finish(world);
    EXPECT_EQ(Keeper::instance(world), nullptr) << "the second is not published after the fact";
}

TEST(InstanceListTest, AComponentIsListedInItsWorldFromItsCreationToItsDestruction) {
    engine::World world;
    engine::World other;
    auto& pooled = world.CreateObject("Pooled");
    pooled.SetActivated(false);
    Member& waiting = pooled.Add<Member>();
    EXPECT_TRUE(Member::members(world).empty()) << "not created while its object is off";

    Member& first = world.CreateObject("First").Add<Member>();
    EXPECT_TRUE(first.listedAtCreate) << "its own creation hook already finds it";
    pooled.SetActivated(true);
    // Switched on just long enough to be created. Being listed depends on creation and
    // destruction, not on being active, which a list of pooled objects relies on.
    pooled.SetActivated(false);
    EXPECT_EQ(Member::members(world).items(), (std::vector<Member*>{&first, &waiting}))
        << "in order of creation, and kept while inactive";
    Member& elsewhere = other.CreateObject("Elsewhere").Add<Member>();
    EXPECT_EQ(Member::members(other).items(), std::vector<Member*>{&elsewhere});

    // Starts out true so that the hook has to change it for the check to pass.
    bool listedAtDestroy = true;
    first.listedAtDestroy = &listedAtDestroy;
    world.Destroy(&first.object());
    Finish(world);
    EXPECT_FALSE(listedAtDestroy) << "gone before its own destruction hook";
    world.Destroy(&pooled);
    Finish(world);
    EXPECT_TRUE(Member::members(world).empty()) << "an inactive member leaves when destroyed too";
    EXPECT_EQ(Member::members(other).items(), std::vector<Member*>{&elsewhere}) << "another world's list is untouched";
}

TEST(SingleInstanceTest, EachWorldHasItsOwnPublishedObjectsAndLists) {
    engine::World first;
    engine::World second;
    Beacon& beacon = first.CreateObject("Beacon").Add<Beacon>();
    Marker marker;
    markers(first).Add(&marker);
    EXPECT_EQ(Beacon::instance(first), &beacon);
    EXPECT_EQ(Beacon::instance(second), nullptr);
    EXPECT_EQ(markers(second).size(), 0u);
    // In the dump a single instance appears as true or false and a list as its number of entries.
    const nlohmann::json shownFirst = engine::StateRecords::Dump(first), shownSecond = engine::StateRecords::Dump(second);
    EXPECT_EQ(shownFirst["test.Beacon.instance"], true);
    EXPECT_EQ(shownFirst["test.markers"], 1);
    EXPECT_EQ(shownSecond["test.Beacon.instance"], false) << "a world that never made the record shows it empty";
    EXPECT_EQ(shownSecond["test.markers"], 0);
}

}  // namespace
