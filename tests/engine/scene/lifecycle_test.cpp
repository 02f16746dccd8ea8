// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

// Shared by all recorders and tests in this file. A world destroyed at the end of a test body
// still writes to it, after that test's last check, so SetUp has to empty it before the next test.
std::vector<std::string> journal;

// Writes every hook it sees as "tag:hook".
class HookRecorder : public engine::Component {
public:
    std::string tag;
    void Visit(engine::Fields& f) override { f("tag", tag); }
    void OnCreate() override { Note("create"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnSceneLoaded(const std::string& scene) override { Note("loaded " + scene); }

private:
    void Note(const std::string& hook) { journal.push_back(tag + ":" + hook); }
};
STARWRAP_COMPONENT(HookRecorder);

// In its first frame it makes a new recorder object and destroys its target.
class MidFrameMaker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> victim;
    void Visit(engine::Fields& f) override { f("victim", victim); }
    // Acts only once: done_ is set before anything else, so later frames neither make a second
    // object nor destroy again.
    void OnFrame() override {
        if (done_) return;
        done_ = true;
        auto& made = world().CreateObject("Made");
        // Add on an active object runs creation and activation at once, before the caller can set
        // the tag. With the object inactive until the tag is set, the entries read "made:create"
        // rather than ":create".
        made.SetActivated(false);
        made.Add<HookRecorder>().tag = "made";
        made.SetActivated(true);
        world().Destroy(victim.get());
        journal.push_back("spawner:destroy requested");
    }

private:
    bool done_ = false;
};
STARWRAP_COMPONENT(MidFrameMaker);

// The frame loop calls only the hooks a type has of its own, found where it is registered:
// one taken from a base class counts too.
class FrameCounter : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};
class InheritsItsFrame final : public FrameCounter {};
STARWRAP_COMPONENT(InheritsItsFrame);

class FirstAndAfterOnly final : public engine::Component {
public:
    int first = 0, after = 0;
    void OnFirstFrame() override { ++first; }
    void OnAfterFrame() override { ++after; }
};
STARWRAP_COMPONENT(FirstAndAfterOnly);

TEST(FrameHooksTest, EveryHookATypeHasIsCalledInheritedOnesToo) {
    engine::World world;
    auto& o = world.CreateObject("Hooked");
    auto& inherits = o.Add<InheritsItsFrame>();
    auto& partial = o.Add<FirstAndAfterOnly>();
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(inherits.frames, 3);
    EXPECT_EQ(partial.first, 1);
    EXPECT_EQ(partial.after, 3);
    // Switched off and on again, it goes on being called; destroyed, it leaves the loop (left
    // in, the sanitizers would catch the next frame reading it after it is freed).
    o.SetActivated(false);
    world.Step(1.0 / 60);
    o.SetActivated(true);
    world.Step(1.0 / 60);
    EXPECT_EQ(inherits.frames, 4);
    world.Destroy(&o);
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
}

// In its frame it switches other objects on and off: the pass meets what runs when it gets there.
class Switcher final : public engine::Component {
public:
    std::vector<engine::SceneObject*> on, off;
    void OnFrame() override {
        for (auto* o : on) o->SetActivated(true);
        for (auto* o : off) o->SetActivated(false);
        on.clear(), off.clear();
    }
};
STARWRAP_COMPONENT(Switcher);

TEST(FrameHooksTest, APassMeetsWhatRunsWhenItGetsThereInTheOrderComponentsJoined) {
    journal.clear();
    engine::World world;
    auto recorder = [&world](const char* tag) {
        auto& o = world.CreateObject(tag);
        o.Add<HookRecorder>().tag = tag;
        return &o;
    };
    engine::SceneObject* before = recorder("before");
    auto& switcher = world.CreateObject("switcher").Add<Switcher>();
    engine::SceneObject* stopped = recorder("stopped");
    engine::SceneObject* started = recorder("started");
    engine::SceneObject* late = recorder("late");
    started->SetActivated(false);
    world.Step(1.0 / 60);
    started->SetActivated(true);
    world.Step(1.0 / 60);
    late->SetActivated(false);
    journal.clear();
    // Stopped ahead of the walk it is not met, started ahead of it, it is; the one behind it
    // has had its turn, and misses the next pass.
    switcher.on = {late};
    switcher.off = {stopped, before};
    world.Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"before:frame", "late:activate", "stopped:deactivate",
                                                 "before:deactivate", "started:frame", "late:frame", "started:after",
                                                 "late:after"}));
}

TEST(FrameHooksTest, ComponentsKeepTheirOrderThroughManyDestructions) {
    engine::World world;
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < 1200; ++i) {
        auto& o = world.CreateObject("o" + std::to_string(i));
        o.Add<HookRecorder>().tag = std::to_string(i);
        objects.push_back(&o);
    }
    // Most go at once, then more come: the places of those left are closed up behind them.
    for (int i = 0; i < 1200; ++i)
        if (i % 7 != 0) world.Destroy(objects[static_cast<size_t>(i)]);
    world.Step(1.0 / 60);
    for (int i = 1200; i < 1210; ++i) world.CreateObject("o").Add<HookRecorder>().tag = std::to_string(i);
    journal.clear();
    world.Step(1.0 / 60);
    std::vector<std::string> expected;
    for (int i = 1200; i < 1210; ++i) expected.push_back(std::to_string(i) + ":first");
    for (int i = 0; i < 1200; i += 7) expected.push_back(std::to_string(i) + ":frame");
    for (int i = 1200; i < 1210; ++i) expected.push_back(std::to_string(i) + ":frame");
    for (int i = 0; i < 1200; i += 7) expected.push_back(std::to_string(i) + ":after");
    for (int i = 1200; i < 1210; ++i) expected.push_back(std::to_string(i) + ":after");
    EXPECT_EQ(journal, expected);
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    testing_support::TempAssets assets;
};

TEST_F(LifecycleTest, SceneLoadRunsCreationAndActivationThenFrameOrder) {
    assets.Scene("s", R"({"objects": [
        {"name": "A", "components": [{"type": "HookRecorder", "tag": "a"}]},
        {"name": "B", "active": false, "components": [{"type": "HookRecorder", "tag": "b"}]}
    ]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("s");
    // B is inactive, so it gets no hook at all from the load, not even the scene notice. For A,
    // the notice comes after creation and activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:activate", "a:loaded s"}));

    journal.clear();
    // Two steps are needed to show that "first" comes once, ahead of the first "frame", and is
    // absent from the second step.
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:first", "a:frame", "a:after", "a:frame", "a:after"}));

    // The inactive object is created at its first activation and starts in the next frame.
    journal.clear();
    world.FindPath("/B")->SetActivated(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:create", "b:activate"}));
    journal.clear();
    world.FindPath("/B")->SetActivated(false);
    world.FindPath("/B")->SetActivated(true);
    // Creation is not repeated: a second activation adds only "activate".
    EXPECT_EQ(journal, (std::vector<std::string>{"b:deactivate", "b:activate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotActivated) {
    assets.Scene("s", R"({"objects": [{"name": "A", "components": [
        {"type": "HookRecorder", "tag": "a", "enabled": false}]}]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("s");
    world.Step(0.1);
    // Being disabled holds back activation and all frame calls, but not creation, because the
    // object itself is active.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create"}));
    journal.clear();
    // Enabling runs the delayed activation without a second "create", and the frame calls then
    // begin with "first" as for a new component.
    world.FindPath("/A")->components()[0]->SetEnabled(true);
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:activate", "a:first", "a:frame", "a:after"}));
}

TEST_F(LifecycleTest, ObjectsMadeAndDestroyedDuringAFrame) {
    assets.Scene("s", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "MidFrameMaker", "victim": "/Victim"}]},
        {"name": "Victim", "components": [{"type": "HookRecorder", "tag": "parent"}],
         "children": [{"name": "Child", "components": [{"type": "HookRecorder", "tag": "child"}]}]}
    ]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("s");
    engine::Ref<engine::SceneObject> victim = world.FindPath("/Victim");
    engine::Ref<engine::SceneObject> child = world.FindPath("/Victim/Child");
    journal.clear();
    // The order shows that a step goes through whole passes: every "first", then every "frame",
    // then every "after". The recorders' "first" entries therefore precede what the maker does in
    // its own OnFrame, and the new object, made after the "first" pass, gets no frame call in this
    // step.
    world.Step(0.1);
    // The new object is created at once but only starts next frame; the destruction waits for
    // the end of the frame (the victim still gets its calls) and runs children first.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "parent:first", "child:first", "made:create", "made:activate", "spawner:destroy requested",
                           "parent:frame", "child:frame", "parent:after", "child:after", "child:deactivate",
                           "child:destroyed", "parent:deactivate", "parent:destroyed"}));
    EXPECT_FALSE(victim);
    EXPECT_FALSE(child);
    // Only the new object reports now: the victims are gone, and the maker has done its work.
    journal.clear();
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"made:first", "made:frame", "made:after"}));
}

TEST_F(LifecycleTest, RefReadsNullAfterDestructionButNotWhileInactive) {
    engine::World world(assets.Settings());
    auto& object = world.CreateObject("Thing");
    auto& recorder = object.Add<HookRecorder>();
    engine::Ref<engine::SceneObject> ref = &object;
    engine::Ref<HookRecorder> componentRef = &recorder;
    object.SetActivated(false);
    // A step passes while the object is inactive, to show that inactivity alone does not empty a
    // reference, even across a frame's end.
    world.Step(0.1);
    EXPECT_EQ(ref.get(), &object);
    EXPECT_EQ(componentRef.get(), &recorder);
    world.Destroy(&object);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    world.Step(0.1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.FindPath("/Thing"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    engine::World world(assets.Settings());
    auto& object = world.CreateObject("Thing");
    object.Add<HookRecorder>().tag = "x";
    journal.clear();
    // The request names the component, not its object. It is made before the step, yet the
    // component still gets that step's full set of frame calls before it goes.
    world.Destroy(object.components()[0].get());
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"x:first", "x:frame", "x:after", "x:deactivate", "x:destroyed"}));
    EXPECT_TRUE(object.components().empty());
    EXPECT_EQ(world.FindPath("/Thing"), &object);
}

TEST_F(LifecycleTest, WorldTeardownRunsDestructionHooks) {
    {
        // The inner scope ends the world before the journal is read. No step has run, so the
        // entries come from the destructor alone: an activated component is deactivated before it
        // is destroyed.
        engine::World world(assets.Settings());
        world.CreateObject("Thing").Add<HookRecorder>().tag = "x";
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"x:deactivate", "x:destroyed"}));
}

}  // namespace
