// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_check.h"
#include "engine/assets/load_error.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

// Runs animators inside real worlds and checks which clip, frame and sprite are showing after a
// known number of steps. The fixture writes small sprites and animation files to a temporary asset
// folder, and a test then builds a World on that folder and advances it by this fixed frame time.
// Expected frames are worked out in whole numbers from the step count, so a drift in the
// animator's own time shows as a wrong frame. Later tests cover scene data, copies and error
// texts, and the last one loads the game's own animations.
constexpr double kDt = 1.0 / 60;

// Swaps the controller of another object's animator in its own per-frame step.
class Swapper : public engine::Component {
public:
    engine::Animator* target = nullptr;
    const engine::AnimationController* swapTo = nullptr;
    // Compared for equality with the world clock's frame number, so the swap happens once, during
    // that frame's step.
    int64_t atFrame = 0;
    void OnFrame() override {
        if (world().clock().frame == atFrame) target->SetController(swapTo);
    }
};

// Files must be in place before a world looks them up, so tests that need an extra controller or
// scene write it ahead of building the World.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The letter tells which clip a sprite belongs to: a for spin, b for idle, c for intro and
        // once. A sprite name alone therefore shows both the clip and the frame.
        for (const char* name : {"a_0", "a_1", "a_2", "a_3", "b_0", "b_1", "c_0", "c_1", "c_2"})
            assets.Write(std::string("sprites/") + name + ".svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 4 4">)"
                         R"(<rect width="4" height="4" fill="#ffffff"/></svg>)");
        // No loop field is given here, and the clip is expected to go round for thousands of
        // steps: looping is the default.
        Animation("spin", R"({"defaultClip": "spin", "clips": {
            "spin": {"frames": ["a_0", "a_1", "a_2", "a_3"], "frameRate": 10}}})");
        // One clip of each kind: idle loops, intro hands over to idle at its end, and once stops
        // on its last frame.
        Animation("blink", R"({"defaultClip": "idle", "clips": {
            "idle": {"frames": ["b_0", "b_1"], "frameRate": 10, "loop": true},
            "intro": {"frames": ["c_0", "c_1", "c_2"], "frameRate": 20, "loop": false, "next": "idle"},
            "once": {"frames": ["c_0", "c_1"], "frameRate": 10, "loop": false}}})");
    }

    // Writes over a file of the same name, which the broken-file test uses to reuse one name for
    // many cases.
    void Animation(const std::string& name, const std::string& json) const {
        assets.Write("animations/" + name + ".json", json);
    }

    // A failed load is reported with the loader's own error text, but the null is still returned
    // and the test goes on with it.
    const engine::AnimationController* Controller(engine::World& world, const std::string& name) {
        std::string error;
        auto* controller = world.assets().Get<engine::AnimationController>(name, &error);
        EXPECT_NE(controller, nullptr) << error;
        return controller;
    }

    // The renderer is added before the controller is set, because setting a controller shows its
    // first frame at once and needs somewhere to put it.
    engine::Animator& Animated(engine::World& world, const std::string& controller, const char* name = "Thing") {
        auto& object = world.CreateObject(name);
        object.Add<engine::SpriteRenderer>();
        auto& animator = object.Add<engine::Animator>();
        animator.SetController(Controller(world, controller));
        return animator;
    }

    // Reads the sprite from the renderer, not from the animator, so tests can catch the two
    // disagreeing. A missing renderer and a missing sprite both come back as an empty name.
    static std::string RendererSprite(const engine::Animator& animator) {
        auto* renderer = animator.Get<engine::SpriteRenderer>();
        return renderer && renderer->sprite ? renderer->sprite->name() : "";
    }

    testing_support::TempAssets assets;
};

// Runs 6000 steps per case, 100 seconds at 60 Hz, and checks the frame after every one, so that
// small rounding errors have time to add up.
TEST_F(AnimatorTest, FrameTimingIsExactUnderAFixedFrameTime) {
    Animation("spin24", R"({"defaultClip": "spin", "clips": {
        "spin": {"frames": ["a_0", "a_1", "a_2", "a_3"], "frameRate": 24}}})");
    struct Case {
        int hertz;
        int frameRate;
        const char* controller;
    };
    // At 10 fps and 60 Hz the frame changes every 6 steps; 50 Hz rounds its float frame time
    // down and 24 fps meets frame boundaries between steps, so a drifting sum shows in both.
    for (Case c : {Case{60, 10, "spin"}, Case{50, 10, "spin"}, Case{60, 24, "spin24"}}) {
        engine::World world(assets.Settings());
        auto& animator = Animated(world, c.controller);
        EXPECT_EQ(RendererSprite(animator), "a_0") << "the first frame shows at once";
        for (int k = 1; k <= 6000; ++k) {
            world.Step(1.0 / c.hertz);
            // Whole-number division gives the exact frame with no rounding. At 24 fps and 60 Hz,
            // step 2 gives 48/60, frame 0; step 3 gives 72/60, frame 1; step 5 lands exactly on
            // the boundary, 120/60, and must already show frame 2.
            int expected = static_cast<int>((int64_t{k} * c.frameRate / c.hertz) % 4);
            // Stops at the first wrong step, so a drift is reported where it begins and not
            // thousands of times over.
            ASSERT_EQ(animator.currentFrame(), expected) << c.hertz << " Hz, " << c.frameRate << " fps, step " << k;
            ASSERT_EQ(RendererSprite(animator), "a_" + std::to_string(expected));
        }
        EXPECT_EQ(animator.currentSpriteName(), RendererSprite(animator));
    }
}

TEST_F(AnimatorTest, AClipStartedByAnotherComponentKeepsItsTimingWhicheverRunsFirst) {
    engine::World world(assets.Settings());
    const auto* blink = Controller(world, "blink");
    // The swapper runs before the animator on the first object, after it on the second.
    auto& early = world.CreateObject("Early");
    // The order in which components are added decides the order they run in, so the swapper goes
    // on first here and last on the other object.
    auto& earlySwapper = early.Add<Swapper>();
    early.Add<engine::SpriteRenderer>();
    auto& earlyAnimator = early.Add<engine::Animator>();
    earlyAnimator.SetController(Controller(world, "spin"));
    auto& late = Animated(world, "spin", "Late");
    auto& lateSwapper = late.object().Add<Swapper>();
    // Both swaps fall in the same frame, so any difference between the two objects can only come
    // from the component order.
    for (Swapper* s : {&earlySwapper, &lateSwapper}) s->swapTo = blink, s->atFrame = 10;
    earlySwapper.target = &earlyAnimator;
    lateSwapper.target = &late;

    // Nine steps are 1.5 frames of spin, so the old clip is partway through a frame when it is
    // replaced. That half must not carry over.
    for (int i = 0; i < 9; ++i) world.Step(kDt);
    EXPECT_EQ(late.currentFrame(), 1);
    for (int frame = 10; frame <= 40; ++frame) {
        world.Step(kDt);
        // The step that swaps counts as time zero for the new clip, whichever component ran first.
        // Frame 10 to 15 show b_0, 16 to 21 show b_1, and 22 is back at b_0. An animator that also
        // spent the swap step's time on the new clip would be one step early.
        int expected = ((frame - 10) / 6) % 2;
        for (auto* animator : {&earlyAnimator, &late}) {
            ASSERT_EQ(animator->currentClip(), "idle") << "at frame " << frame;
            ASSERT_EQ(animator->currentFrame(), expected) << animator->object().name() << " at frame " << frame;
            ASSERT_EQ(RendererSprite(*animator), "b_" + std::to_string(expected));
        }
    }
}

TEST_F(AnimatorTest, NonLoopingClipsFollowTheirTransitionOrHoldTheirLastFrame) {
    engine::World world(assets.Settings());
    auto& animator = Animated(world, "blink");

    // intro: 3 frames at 20 fps, 3 steps each, then idle (10 fps) from its first frame.
    animator.Play("intro");
    std::vector<std::string> shown;
    // 22 steps cover the 9 of intro, both frames of idle and the first wrap back to idle's start.
    for (int k = 1; k <= 22; ++k) {
        world.Step(kDt);
        shown.push_back(animator.currentClip() + ":" + std::to_string(animator.currentFrame()));
        ASSERT_EQ(RendererSprite(animator), animator.currentSpriteName());
    }
    // Steps 1 and 2 show intro frame 0, step 3 moves to frame 1 and step 6 to frame 2. Step 9 is
    // already idle frame 0, step 15 idle frame 1 and step 21 idle frame 0 again.
    std::vector<std::string> expected;
    for (int k = 1; k <= 22; ++k)
        expected.push_back(k < 9 ? "intro:" + std::to_string(k / 3) : "idle:" + std::to_string(((k - 9) / 6) % 2));
    EXPECT_EQ(shown, expected);

    // One long frame runs through the end of intro and carries the rest into idle:
    // 0.15 s of intro, then 0.35 s of idle is frame 1 of its second pass.
    animator.Play("intro");
    world.Step(0.5);
    EXPECT_EQ(animator.currentClip(), "idle");
    EXPECT_EQ(animator.currentFrame(), 1);

    animator.Play("once");
    // Two frames at 10 fps last 12 steps. The last frame appears at step 6, but the clip counts as
    // finished only once that frame has had its full 6 steps.
    for (int k = 0; k < 11; ++k) world.Step(kDt);
    EXPECT_FALSE(animator.finished()) << "the last frame still has its own time to run";
    world.Step(kDt);
    EXPECT_TRUE(animator.finished());
    // More than three further seconds must neither loop the clip nor move it to another one.
    for (int k = 0; k < 200; ++k) world.Step(kDt);
    EXPECT_EQ(animator.currentClip(), "once");
    EXPECT_EQ(animator.currentSpriteName(), "c_1");
    EXPECT_EQ(RendererSprite(animator), "c_1");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsFrameAndResumesFromIt) {
    engine::World world(assets.Settings());
    auto& animator = Animated(world, "spin");
    // Seven steps leave the animation one step into frame 1, so both the frame and the time spent
    // in it have to survive the pause.
    for (int k = 0; k < 7; ++k) world.Step(kDt);
    ASSERT_EQ(animator.currentFrame(), 1);
    animator.SetEnabled(false);
    for (int k = 0; k < 100; ++k) world.Step(kDt);
    EXPECT_EQ(animator.currentFrame(), 1);
    EXPECT_EQ(RendererSprite(animator), "a_1");
    animator.SetEnabled(true);
    // Four more make 11 steps of animation, still frame 1, and the twelfth starts frame 2.
    // Counting the 100 paused steps would give frame 2 here already, and losing the time spent in
    // frame 1 would make the change come a step late.
    for (int k = 0; k < 4; ++k) world.Step(kDt);
    EXPECT_EQ(animator.currentFrame(), 1) << "7 + 4 steps of animation so far";
    world.Step(kDt);
    EXPECT_EQ(animator.currentFrame(), 2);
}

// Replaces a controller partway through a clip, then with itself, then with none.
TEST_F(AnimatorTest, SwappingControllersRestartsAtTheNewDefaultsFirstFrame) {
    engine::World world(assets.Settings());
    auto& animator = Animated(world, "blink");
    animator.Play("intro");
    // Five steps at 3 per frame leave intro in the middle of frame 1, so there is leftover time
    // that the new controller must not inherit.
    for (int k = 0; k < 5; ++k) world.Step(kDt);
    ASSERT_EQ(animator.currentSpriteName(), "c_1");

    animator.SetController(Controller(world, "spin"));
    EXPECT_EQ(animator.currentClip(), "spin");
    EXPECT_EQ(animator.currentFrame(), 0);
    EXPECT_EQ(RendererSprite(animator), "a_0") << "shown at once, not at the next step";
    // The new clip gets its full 6 steps for the first frame: still 0 after five, 1 after the
    // sixth.
    for (int k = 0; k < 5; ++k) world.Step(kDt);
    EXPECT_EQ(animator.currentFrame(), 0);
    world.Step(kDt);
    EXPECT_EQ(animator.currentFrame(), 1);

    animator.SetController(Controller(world, "spin"));
    EXPECT_EQ(animator.currentFrame(), 0) << "the same controller again restarts too";

    // With no controller there is no current clip, so its name is empty. The renderer keeps what
    // it last showed and does not go blank.
    animator.SetController(nullptr);
    world.Step(kDt);
    EXPECT_EQ(animator.currentClip(), "");
    EXPECT_EQ(RendererSprite(animator), "a_0") << "without a controller the sprite is left alone";
}

TEST_F(AnimatorTest, PlayIsBoundForDataAndIgnoresUnknownClips) {
    engine::World world(assets.Settings());
    auto& animator = Animated(world, "blink");
    // Takes the route that data takes: the component type by name, then the operation by name,
    // then a call with a packed argument.
    const engine::Operation* play = engine::ComponentRegistry::Instance().Find("Animator")->FindOperation("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->argument, engine::ArgumentKind::String);
    play->call(animator, engine::Argument(std::string("once")));
    EXPECT_EQ(animator.currentClip(), "once");

    testing_support::LogCapture log;
    animator.Play("nope");
    // An unknown name leaves the running clip alone and only logs, naming both the clip and the
    // animation so the mistake can be found in the data.
    EXPECT_EQ(animator.currentClip(), "once");
    EXPECT_TRUE(log.Contains("no clip \"nope\" in animation \"blink\"")) << (log.lines.empty() ? "" : log.lines[0]);
}

// Loads animators from scene data instead of code, and reads the result back from the state dump
// as well.
TEST_F(AnimatorTest, SceneObjectsGetTheirAnimationByNameAndShowItsFirstFrameAtLoad) {
    assets.Scene("field", R"({"objects": [
        {"name": "Fast", "components": [{"type": "SpriteRenderer"},
                                        {"type": "Animator", "controller": "spin", "speed": 2}]},
        {"name": "Frozen", "components": [{"type": "SpriteRenderer"},
                                          {"type": "Animator", "enabled": false, "controller": "blink"}]}]})");
    engine::World world(assets.Settings());
    // The first frames are checked straight after this, before any step, so loading alone must
    // have set the sprites, even for the disabled animator.
    world.LoadSceneNow("field");
    auto* fast = world.FindPath("/Fast")->Get<engine::Animator>();
    auto* frozen = world.FindPath("/Frozen")->Get<engine::Animator>();
    EXPECT_EQ(RendererSprite(*fast), "a_0");
    EXPECT_EQ(RendererSprite(*frozen), "b_0") << "a disabled animator still shows its first frame";
    // At speed 2 the 10 fps clip runs at 20 fps, so 9 steps make 3 frames. At plain speed it would
    // still be at frame 1.
    for (int k = 0; k < 9; ++k) world.Step(kDt);
    EXPECT_EQ(fast->currentFrame(), 3) << "twice the rate: a frame every 3 steps";
    EXPECT_EQ(RendererSprite(*frozen), "b_0");

    auto dump = engine::StateDump::Write(world);
    // Objects and components keep the order of the scene file in the dump: object 0 is Fast, with
    // its renderer at 0 and its animator at 1.
    auto& components = dump["objects"][0]["components"];
    EXPECT_EQ(components[0]["sprite"], "a_3");
    EXPECT_EQ(components[1]["controller"], "spin");
    EXPECT_EQ(components[1]["speed"], 2.0);
}

TEST_F(AnimatorTest, CopiesStartTheirOwnAnimationAndRandomStartSpreadsThem) {
    assets.Template("Piece", R"({"name": "Piece", "components": [{"type": "SpriteRenderer"},
                                {"type": "Animator", "controller": "spin"}]})");
    assets.Template("Scattered", R"({"name": "Scattered", "components": [{"type": "SpriteRenderer"},
                                    {"type": "Animator", "controller": "spin", "randomStart": true}]})");
    engine::World world(assets.Settings());
    // Gives the world a step before the templates are looked at, and the stored one must still
    // have no sprite afterwards.
    world.Step(kDt);
    engine::SceneObject* piece = world.Template("Piece");
    engine::SceneObject* scattered = world.Template("Scattered");
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(scattered, nullptr);
    EXPECT_EQ(piece->Get<engine::SpriteRenderer>()->sprite, nullptr) << "stored templates never run";

    std::vector<int> plain, spread;
    for (int i = 0; i < 16; ++i) {
        auto* a = world.Copy(*piece)->Get<engine::Animator>();
        auto* b = world.Copy(*scattered)->Get<engine::Animator>();
        EXPECT_EQ(RendererSprite(*a), "a_0");
        // A random start must reach the renderer at once too, or the copy would show another frame
        // until its next step.
        EXPECT_EQ(RendererSprite(*b), b->currentSpriteName());
        plain.push_back(a->currentFrame());
        spread.push_back(b->currentFrame());
    }
    EXPECT_EQ(plain, std::vector<int>(16, 0));
    // Only asks that the copies are not all alike. With four frames picked evenly, sixteen copies
    // would agree by chance about once in a billion runs.
    EXPECT_NE(spread, std::vector<int>(16, spread[0])) << "sixteen copies on one frame";
}

struct BadFile {
    const char* json;
    const char* where;  // the JSON path and what is wrong
};

// Each case holds one mistake, and its error must begin with the file's full path followed by the
// place and the reason.
TEST_F(AnimatorTest, BrokenControllerFilesNameTheFilePathAndValue) {
    // Places are written as JSON pointers, where a slash inside a name becomes ~1, so clip a/b
    // appears as a~1b. A file that can't be parsed has no such path and gets a line and column
    // counted from 1: the stray comma is the twelfth character of the second line.
    const BadFile cases[] = {
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0", "nope"], "frameRate": 10}}})",
         ": /clips/spin/frames/1: no sprite named \"nope\""},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": 0}}})",
         ": /clips/spin/frameRate: expected frames per second above 0, got 0"},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": "fast"}}})",
         ": /clips/spin/frameRate: expected frames per second above 0, got \"fast\""},
        {R"({"clips": {"spin": {"frames": ["a_0"], "frameRate": 10}}})", ": /defaultClip: missing"},
        {R"({"defaultClip": "spun", "clips": {"spin": {"frames": ["a_0"], "frameRate": 10}}})",
         ": /defaultClip: no clip of that name in this file, got \"spun\""},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": [], "frameRate": 10}}})",
         ": /clips/spin/frames: expected a list of sprite names, got []"},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": 10, "rate": 3}}})",
         ": /clips/spin/rate: unknown field \"rate\""},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": 10, "loop": false,
                                                      "next": "spinning"}}})",
         ": /clips/spin/next: no clip of that name in this file, got \"spinning\""},
        {R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": 10, "next": "spin"}}})",
         ": /clips/spin/next: a looping clip never ends"},
        {R"({"defaultClip": "a/b", "clips": {"a/b": {"frames": ["a_0"], "frameRate": 10, "loop": 1}}})",
         ": /clips/a~1b/loop: expected true or false, got 1"},
        {"{\"defaultClip\": \"spin\",\n \"clips\": {,}}", ": line 2, column 12: syntax error"},
    };
    for (const BadFile& bad : cases) {
        // The same file name is rewritten for each case, and a new World then reads it, so no case
        // can be given an earlier one's result.
        Animation("bad", bad.json);
        engine::World world(assets.Settings());
        std::string error;
        EXPECT_EQ(world.assets().Get<engine::AnimationController>("bad", &error), nullptr) << bad.json;
        auto file = (assets.root() / "animations" / "bad.json").string();
        // rfind with position 0 can match only at the very start, so this tests that the error
        // begins with the text and not merely contains it.
        EXPECT_EQ(error.rfind(file + bad.where, 0), 0u) << "got: " << error;
    }
}

TEST_F(AnimatorTest, ABrokenControllerFailsTheSceneAndTheDataCheck) {
    Animation("bad", R"({"defaultClip": "spin", "clips": {"spin": {"frames": ["a_0"], "frameRate": 0}}})");
    assets.Scene("uses_bad", R"({"objects": [{"name": "A", "components": [
        {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "bad"}]}]})");
    assets.Scene("uses_missing", R"({"objects": [{"name": "A", "components": [
        {"type": "Animator", "controller": "gone"}]}]})");
    engine::World world(assets.Settings());
    // Caught by hand and not with EXPECT_THROW, because the message itself is checked below.
    try {
        world.LoadSceneNow("uses_bad");
        ADD_FAILURE() << "the scene loaded";
    } catch (const engine::LoadError& e) {
        std::string message = e.what();
        // The message has to lead from the scene to the cause: first where the scene names the
        // controller, then where the controller file is wrong.
        EXPECT_NE(message.find("uses_bad.json: /objects/0/components/1/controller: "), std::string::npos) << message;
        EXPECT_NE(message.find("bad.json: /clips/spin/frameRate: "), std::string::npos) << message;
    }
    EXPECT_THROW(world.LoadSceneNow("uses_missing"), engine::LoadError);
    // Two failed loads must leave nothing behind, not even objects that were read before the
    // mistake was met.
    EXPECT_TRUE(world.roots().empty());

    // This world loads no scene, so the problem has to be found by the data check going through
    // the files itself.
    engine::World checked(assets.Settings());
    auto problems = engine::DataCheck::Run(checked);
    int aboutBad = 0;
    for (auto& problem : problems)
        if (problem.find("animations/bad.json: /clips/spin/frameRate") != std::string::npos) ++aboutBad;
    EXPECT_GE(aboutBad, 1) << "an unused broken controller is still reported";
}

// Tests the game's real data, not the fixture's, so a missing sprite or a broken animation file
// fails here by name.
TEST(AnimationContentTest, EveryGameControllerLoadsAndTheMineArmsToMine00055) {
    engine::WorldSettings settings;
    settings.assetRoots = {STARWRAP_ASSETS};
    engine::World world(settings);
    auto names = world.assets().List("animations", {".json"});
    // Without this list, an empty or wrong folder would pass, since the loop below would have
    // nothing to load.
    for (const char* needed : {"beacon", "shield", "mine_idle", "mine_armed", "pilot", "pilot_ejected", "alien_saucer",
                               "missile", "confetti_0", "confetti_1", "confetti_2", "confetti_3"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    for (auto& name : names) {
        std::string error;
        EXPECT_NE(world.assets().Get<engine::AnimationController>(name, &error), nullptr) << error;
    }

    auto& mine = world.CreateObject("Mine");
    mine.Add<engine::SpriteRenderer>();
    auto& animator = mine.Add<engine::Animator>();
    animator.SetController(world.assets().Get<engine::AnimationController>("mine_idle"));
    // Half a second of idling first, so the arming clip starts on an animator that has already
    // been running, as it does in play.
    for (int k = 0; k < 30; ++k) world.Step(kDt);
    animator.SetController(world.assets().Get<engine::AnimationController>("mine_armed"));
    int steps = 0;
    // The mine's blast in the hazard tests waits for this same sprite, so the shipped clip must
    // really get there. The cap of 600 steps, ten seconds, turns a clip that never does into a
    // failure and not an endless loop.
    while (mine.Get<engine::SpriteRenderer>()->sprite->name() != "Mine00055" && steps < 600) {
        world.Step(kDt);
        ++steps;
    }
    EXPECT_LT(steps, 600) << "the arming animation never reached Mine00055";
    // Two more seconds show that the clip holds its end. A looping one would have moved on.
    for (int k = 0; k < 120; ++k) world.Step(kDt);
    EXPECT_EQ(mine.Get<engine::SpriteRenderer>()->sprite->name(), "Mine00055") << "it stays on the last frame";
}

}  // namespace
