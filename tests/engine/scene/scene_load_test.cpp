// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/event.h"
#include "engine/scene/fields.h"
#include "engine/assets/load_error.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

// Checks how scene and template files become objects in a world: the order and timing of loads,
// references and bound calls, and the errors that bad data gives. Counter carries the fields most
// tests write in JSON and read back, and it journals the scenes it is told of. The tests write
// files through the fixture's assets, then load either with LoadSceneNow, which throws on bad
// data, or with LoadScene, which queues a request that a later Step carries out and whose failure
// is logged. The last test needs no files and counts the allocations of object paths.
enum class Mood { Calm, Cross };
}  // namespace

// A specialization cannot be declared inside the unnamed namespace, so that namespace is closed
// for it and opened again below. Both bounds are allowed values: 0 and 1 load, while -1 and 2 are
// refused with "expected a whole number from 0 to 1".
template <>
struct engine::EnumRange<Mood> {
    static constexpr int low = 0, high = 1;
};

namespace {
class Counter : public engine::Component {
public:
    int count = 0;
    int ticks = 0;
    Mood mood = Mood::Calm;
    float speed = 1;
    std::string label;
    engine::Ref<engine::SceneObject> target;
    engine::Event onDone;
    // Not named in Visit; only the hook below fills it, one entry for each load this component is
    // told of, in order.
    std::vector<std::string> loadedScenes;

    void Visit(engine::Fields& f) override {
        f("count", count)("speed", speed)("label", label)("target", target)("onDone", onDone)("mood", mood);
        // Runtime marks state that a scene file may not set: "ticks" in data is a load error, yet
        // a dump shows it under "runtime" and a copy takes it along.
        f.Runtime("ticks", ticks);
    }
    void Add(int amount) { count += amount; }
    void Reset() { count = 0; }
    void Rename(std::string text) { label = std::move(text); }
    void OnSceneLoaded(const std::string& scene) override { loadedScenes.push_back(scene); }
    // Gives the names by which an onDone entry in a scene file can call this component. A name not
    // bound here is a load error, as "Explode" is below, and the argument is checked against the
    // method's parameter: "x" for Add is refused because it takes an int.
    static void Describe(engine::ComponentType& t) {
        t.Bind("Add", &Counter::Add).Bind("Reset", &Counter::Reset).Bind("Rename", &Counter::Rename);
    }
};
STARWRAP_COMPONENT(Counter);

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeper and Local differ in "survive", so a replacing load must keep the first and remove
        // the second.
        assets.Scene("one", R"({"objects": [
            {"name": "Keeper", "survive": true, "components": [{"type": "Counter"}]},
            {"name": "Local"}]})");
        assets.Scene("two", R"({"objects": [{"name": "Second"}]})");
    }
    testing_support::TempAssets assets;
};

TEST_F(SceneLoadTest, ReplaceKeepsSurvivorsAndAddKeepsEverything) {
    engine::World world(assets.Settings());
    world.LoadSceneNow("one");
    auto* keeper = world.FindPath("/Keeper")->Get<Counter>();

    EXPECT_TRUE(world.LoadScene("two", engine::LoadMode::Add));
    EXPECT_NE(world.FindPath("/Local"), nullptr) << "a request waits for the next frame";
    world.Step(0.1);
    EXPECT_NE(world.FindPath("/Local"), nullptr);
    EXPECT_NE(world.FindPath("/Second"), nullptr);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"one", "two"}));

    // With no mode given the load replaces. Local goes, and so does the Second that the added
    // scene brought, which is why two roots remain and not three.
    world.LoadScene("two");
    world.Step(0.1);
    EXPECT_EQ(world.FindPath("/Local"), nullptr);
    EXPECT_EQ(world.FindPath("/Keeper")->Get<Counter>(), keeper);
    EXPECT_EQ(world.roots().size(), 2u) << "the Keeper and the new Second";
    EXPECT_EQ(keeper->loadedScenes, (std::vector<std::string>{"one", "two", "two"}));
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"two"}));
}

// A preparation holds a load (and every one asked after it) until it is ready, the old scene
// running meanwhile; the load's follow-up runs once its objects are in place, and a request
// repeated while it waits is the one load.
TEST_F(SceneLoadTest, ALoadWaitsForItsPreparation) {
    // Stands in for slow preparation: it answers no until the test opens it, and records each
    // scene it is asked about.
    struct Gate final : engine::LoadPreparation {
        bool open = false;
        std::vector<std::string> asked;
        bool Ready(engine::World&, const std::string& scene) override {
            asked.push_back(scene);
            return open;
        }
    } gate;
    // The world is given the gate's address, so the gate is declared before it and outlives it.
    engine::World world(assets.Settings());
    world.LoadSceneNow("one");
    auto* keeper = world.FindPath("/Keeper")->Get<Counter>();
    world.SetLoadPreparation(&gate);
    bool followed = false;
    // The follow-up looks for Second itself, so followed turns true only if the new objects are
    // already there when it runs.
    world.LoadScene("two", engine::LoadMode::Replace, [&] { followed = world.FindPath("/Second") != nullptr; });
    world.LoadScene("one", engine::LoadMode::Add);
    world.LoadScene("one", engine::LoadMode::Add);
    for (int frame = 0; frame < 3; ++frame) world.Step(0.1);
    EXPECT_NE(world.FindPath("/Local"), nullptr) << "the old scene plays on";
    EXPECT_EQ(gate.asked, (std::vector<std::string>(3, "two"))) << "asked once a frame, for the first load only";
    EXPECT_FALSE(followed);

    // One step now carries out both waiting loads in the order they were asked: "two" replaces,
    // then "one" is added.
    gate.open = true;
    world.Step(0.1);
    EXPECT_TRUE(followed);
    EXPECT_EQ(world.loadedScenes(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(keeper->loadedScenes, (std::vector<std::string>{"one", "two", "one"})) << "the repeated request loads once";
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndBrokenSceneChangesNothing) {
    testing_support::LogCapture log;
    engine::World world(assets.Settings());
    world.LoadSceneNow("one");
    EXPECT_FALSE(world.LoadScene("nowhere"));
    EXPECT_TRUE(log.Contains("no scene named \"nowhere\""));
    // A is valid and comes before the faulty B, so finding no A afterwards shows that a failed
    // load leaves nothing half made.
    assets.Scene("broken", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})");
    world.LoadScene("broken");
    world.Step(0.1);
    EXPECT_NE(world.FindPath("/Local"), nullptr);
    EXPECT_EQ(world.FindPath("/A"), nullptr);
    EXPECT_TRUE(log.Contains("unknown component type \"Nope\""));
}

TEST_F(SceneLoadTest, ScenesMayUseTemplatesAndChangeTheirFields) {
    assets.Template("Box", R"({"name": "Box", "components": [{"type": "Counter", "count": 2}],
                              "children": [{"name": "Lid", "components": [{"type": "Counter"}]}]})");
    // A key of "set" is a component type on the copy's root, or a child's path, a colon and the
    // type. Red points to Blue, which stands later in the list, so references have to wait until
    // the scene's objects are all made.
    assets.Scene("boxes", R"({"objects": [
        {"template": "Box", "name": "Red", "position": [1, 1], "set": {"Counter": {"count": 9, "target": "/Blue"},
                                                                   "Lid:Counter": {"label": "red lid"}}},
        {"template": "Box", "name": "Blue"}]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("boxes");
    auto* red = world.FindPath("/Red")->Get<Counter>();
    EXPECT_EQ(red->count, 9);
    EXPECT_EQ(red->target.get(), world.FindPath("/Blue"));
    EXPECT_EQ(world.FindPath("/Red/Lid")->Get<Counter>()->label, "red lid");
    EXPECT_EQ(world.FindPath("/Blue")->Get<Counter>()->count, 2);
}

TEST_F(SceneLoadTest, BoundCallsReachTheirComponentWithTheirArgument) {
    assets.Scene("ui", R"({"objects": [
        {"name": "Score", "components": [{"type": "Counter"}]},
        {"name": "Button", "components": [{"type": "Counter", "onDone": [
            {"object": "/Score", "component": "Counter", "call": "Add", "argument": 5},
            {"object": "/Score", "component": "Counter", "call": "Rename", "argument": "five"}]}]}]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("ui");
    auto* button = world.FindPath("/Button")->Get<Counter>();
    int listened = 0;
    // A listener added in code and the calls bound in data hang on the same event, and one Raise
    // must reach both: Add takes count from 0 to 5, Rename sets the label, and the listener runs
    // once.
    button->onDone.AddListener([&listened] { ++listened; });
    button->onDone.Raise();
    auto* score = world.FindPath("/Score")->Get<Counter>();
    EXPECT_EQ(score->count, 5);
    EXPECT_EQ(score->label, "five");
    EXPECT_EQ(listened, 1);

    score->ticks = 7;
    auto dump = engine::StateDump::Write(world);
    EXPECT_EQ(dump["objects"][1]["components"][0]["onDone"][0]["argument"], 5);
    EXPECT_EQ(dump["objects"][0]["components"][0]["count"], 5);
    EXPECT_EQ(dump["objects"][0]["components"][0]["runtime"]["ticks"], 7) << "running state is dumped, marked";
    EXPECT_FALSE(dump["objects"][0]["components"][0].contains("ticks"));
    EXPECT_EQ(world.Copy(*world.FindPath("/Score"))->Get<Counter>()->ticks, 7) << "and copied";
}

// The message is only a part of the expected text, as the file's name stands before it. The scene
// is a std::string because two cases are put together at run time, from tens of thousands of
// characters.
struct BadCase {
    std::string scene;
    const char* message;
};

TEST_F(SceneLoadTest, ErrorsNameFileJsonPathAndValue) {
    assets.Template("Box", R"({"name": "Box"})");
    // Loop holds Ring and Ring holds Loop, so expanding either would never end. The error names a
    // template file instead of the scene, which is why the check below accepts both prefixes.
    assets.Template("Loop", R"({"name": "Loop", "children": [{"template": "Ring"}]})");
    assets.Template("Ring", R"({"name": "Ring", "children": [{"template": "Loop"}]})");
    // Text that does not parse is reported by line and column, data that parses but does not fit
    // by its JSON path. So 1e999, too large for a double, gives a column, while 1e300 fits a
    // double but no float and gives a path. In the nesting case the first array opens at column 13
    // as level 2, so level 101 opens at column 112. The 1e999 on a second line ends at column 30
    // counting its indentation, so reindenting that raw string changes the expected number.
    const BadCase cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "cuont": 1}]}]})",
         "/objects/0/components/0/cuont: unknown field \"cuont\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "count": "many"}]}]})",
         "/objects/0/components/0/count: expected a whole number, got \"many\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "count": 1.5}]}]})",
         "/objects/0/components/0/count: expected a whole number, got 1.5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "target": "/Missing"}]}]})",
         "/objects/0/components/0/target: no object at path \"/Missing\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Wat"}]}]}]})",
         "/objects/0/children/0/components/0/type: unknown component type \"Wat\""},
        {R"({"objects": [{"template": "Crate"}]})", "/objects/0/template: unknown template, got \"Crate\""},
        {R"({"objects": [{"name": "A", "positon": [1, 2]}]})", "/objects/0/positon: unknown field \"positon\""},
        {R"({"objects": [{"name": "A", "position": [1]}]})", "/objects/0/position: expected [x, y, z], got [1]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "onDone": [
            {"object": "/A", "component": "Counter", "call": "Explode"}]}]}]})",
         "/objects/0/components/0/onDone/0/call: Counter offers no call \"Explode\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "onDone": [
            {"object": "/A", "component": "Counter", "call": "Add", "argument": "x"}]}]}]})",
         "/objects/0/components/0/onDone/0/argument: expected a whole number, got \"x\""},
        {R"({"objects": [{"name": "A"},]})", "line 1, column 28: syntax error"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "count": 9999999999}]}]})",
         "/objects/0/components/0/count: expected a whole number that fits the field, got 9999999999"},
        {R"({"objects": [{"template": "Loop"}]})", "templates/Loop.json: /: template \"Loop\" contains a copy of itself"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "ticks": 3}]}]})",
         "/objects/0/components/0/ticks: \"ticks\" is running state, not a field data may set"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "mood": 2}]}]})",
         "/objects/0/components/0/mood: expected a whole number from 0 to 1, got 2"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "mood": -1}]}]})",
         "/objects/0/components/0/mood: expected a whole number from 0 to 1, got -1"},
        {R"({"objects": [{"name": "A", "components": [{"type": "WorldText", "font": "Dejavu Snas"}]}]})",
         "/objects/0/components/0/font: no font family \"Dejavu Snas\" is installed"},
        {R"({"objects": [{"name": "A",
            "position": [1e999, 0, 0]}]})", "line 2, column 30: number overflow parsing '1e999'"},
        {R"({"objects": [{"name": "A", "rotation": 1e300}]})",
         "/objects/0/rotation: expected a number within a float's range, got 1e+300"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "onDone": [
            {"object": "/A", "component": "Counter", "call": "Add", "argument": 99999999999}]}]}]})",
         "/objects/0/components/0/onDone/0/argument: expected a whole number that fits the field, got 99999999999"},
        {"{\"objects\": [" + std::string(30000, '[') + std::string(30000, ']') + "]}",
         "line 1, column 112: nested deeper than 100 levels"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Counter", "count": ")" + std::string(100000, 'x') + R"("}]}]})",
         "/objects/0/components/0/count: expected a whole number, got \"xxxxxxxx"},
    };
    engine::World world(assets.Settings());
    for (const auto& c : cases) {
        // Each round writes over the same file and loads it into the same world, so every load
        // must read the file anew, and the check for no roots after the loop covers all the cases
        // together.
        assets.Scene("bad", c.scene);
        try {
            world.LoadSceneNow("bad");
            ADD_FAILURE() << "loaded: " << c.scene;
        } catch (const engine::LoadError& e) {
            std::string what = e.what();
            EXPECT_TRUE(what.find("scenes/bad.json: ") != std::string::npos || what.find("templates/") != std::string::npos)
                << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << "got: " << what << "\nwanted: " << c.message;
            // The last case puts 100,000 characters into a field, so a message quoting the value
            // whole would break this limit.
            EXPECT_LT(what.size(), 400u) << "what is shown of outside data stays short";
        }
    }
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(SceneLoadTest, ASceneThatFailsInPlayIsLoggedAndNotLoaded) {
    assets.Scene("good", R"({"objects": [{"name": "Stays"}]})");
    assets.Scene("bad", R"({"objects": [{"name": "A", "scale": [1, 1e999]}]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("good");
    testing_support::LogCapture log;
    // True means only that the request was taken. The fault in the file shows in the log after the
    // step, and no exception leaves Step.
    ASSERT_TRUE(world.LoadScene("bad"));
    world.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains("scene not loaded: ")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_TRUE(log.Contains("scenes/bad.json: line 1, column")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_EQ(world.loadedScenes(), std::vector<std::string>{"good"});
    EXPECT_NE(world.FindPath("/Stays"), nullptr);
}

// Each object's path was rebuilt from its parent's, so the paths of a deep tree (a dump
// names every object) cost the cube of its depth: a chain of 2,000 took 24 s. Written in one
// piece, a path is one string however deep its object lies.
TEST_F(SceneLoadTest, DeepObjectPathsAreBuiltInLinearTime) {
    engine::World world;
    std::vector<engine::SceneObject*> chain{&world.CreateObject("o")};
    for (int i = 1; i < 8000; ++i) chain.push_back(&world.CreateObject("o", chain.back()));
    size_t total = 0;
    counting_allocator::Start();
    for (auto* object : chain) total += object->Path().size();
    // Counting stops before the checks, whose own allocations would otherwise be included.
    const std::int64_t allocations = counting_allocator::Stop();
    EXPECT_EQ(chain.back()->Path().size(), 8000u * 2);
    // Each level adds "/o", so the object at depth d has a path of 2d characters, and the sum over
    // depths 1 to 8000 is 8000 * 8001.
    EXPECT_EQ(total, 8000u * 8001);
    // Allocations are counted instead of time, so the result does not hang on the machine's speed.
    // It is an upper bound because the shortest paths may fit inside the string object and take
    // none.
    EXPECT_LE(allocations, static_cast<std::int64_t>(chain.size())) << "at most one allocation a path";
}

}  // namespace
