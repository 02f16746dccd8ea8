// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/transparency_group.h"
#include "tests/support/log_capture.h"
#include "tests/support/queued_input.h"
#include "tests/support/temp_assets.h"

namespace {

std::vector<std::string> journal;

// Writes "tag:kind" for every pointer event it takes.
class PointerLog : public engine::Component, public engine::PointerHandler {
public:
    std::string tag;
    void Visit(engine::Fields& f) override { f("tag", tag); }
    void OnPress(const engine::PointerEvent&) override { journal.push_back(tag + ":down"); }
    void OnRelease(const engine::PointerEvent&) override { journal.push_back(tag + ":up"); }
    void OnHoverStart(const engine::PointerEvent&) override { journal.push_back(tag + ":enter"); }
    void OnHoverEnd(const engine::PointerEvent&) override { journal.push_back(tag + ":exit"); }
    void OnClick(const engine::PointerEvent&) override { journal.push_back(tag + ":click"); }
};
STARWRAP_COMPONENT(PointerLog);

class ClickCounter : public engine::Component {
public:
    int count = 0;
    static void Describe(engine::ComponentType& t) { t.Bind("Count", &ClickCounter::Count).Bind("Add", &ClickCounter::Add); }
    void Count() { ++count; }
    void Add(int n) { count += n; }
};
STARWRAP_COMPONENT(ClickCounter);

using testing_support::QueuedInput;

// On a 1280 × 720 screen at scale 1:
//   Panel 440..840 × 160..560, with "Button A" 490..590 × 335..385 (its label on top) and
//   "Plain" 690..790 × 335..385 (no handler; a see-through "Cover" lies over it);
//   a second canvas drawn above holds "Shade" 690..790 × 485..535.
constexpr const char* kScene = R"({"objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "InterfaceRect", "sizeOffset": [400, 400]}, {"type": "Image"}, {"type": "PointerLog", "tag": "panel"}],
     "children": [
      {"name": "Button A", "components": [
        {"type": "InterfaceRect", "anchorOffset": [-100, 0], "sizeOffset": [100, 50]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"object": "/Counter", "component": "ClickCounter", "call": "Count"},
                                       {"object": "/Counter", "component": "ClickCounter", "call": "Add", "argument": 10}]},
        {"type": "PointerLog", "tag": "A"}],
       "children": [
        {"name": "Label", "components": [
          {"type": "InterfaceRect", "anchorLow": [0, 0], "anchorHigh": [1, 1], "sizeOffset": [0, 0]},
          {"type": "InterfaceText", "text": "A"}]}]},
      {"name": "Plain", "components": [
        {"type": "InterfaceRect", "anchorOffset": [100, 0], "sizeOffset": [100, 50]}, {"type": "Image"}]},
      {"name": "Cover", "components": [
        {"type": "InterfaceRect", "anchorOffset": [100, 0], "sizeOffset": [100, 50]},
        {"type": "Image", "takesPointer": false}]}]}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "drawOrder": 5}], "children": [
    {"name": "Shade", "components": [
      {"type": "InterfaceRect", "anchorOffset": [100, 150], "sizeOffset": [100, 50]}, {"type": "Image"},
      {"type": "PointerLog", "tag": "shade"}]}]}
]})";

class PointerDispatchTest : public ::testing::Test {
protected:
    PointerDispatchTest() {
        journal.clear();
        assets.Scene("ui", kScene);
        world = std::make_unique<engine::World>(assets.Settings());
        render = std::make_unique<engine::RenderSystem>(*world);
        ui = std::make_unique<engine::InterfaceSystem>(*world, *render);
        auto queue = std::make_unique<QueuedInput>();
        input = queue.get();
        world->SetInputSource(std::move(queue));
        world->LoadSceneNow("ui");
        counter = world->FindPath("/Counter")->Get<ClickCounter>();
    }
    void Send(engine::InputEvent::Type type, float x, float y, int finger) {
        engine::InputEvent e;
        e.type = type;
        e.position = {x, y};
        e.pointer = finger;
        input->next.push_back(e);
    }
    void Down(float x, float y, int finger = 0) { Send(engine::InputEvent::Type::PointerDown, x, y, finger); }
    void Move(float x, float y, int finger = 0) { Send(engine::InputEvent::Type::PointerMove, x, y, finger); }
    void Up(float x, float y, int finger = 0) { Send(engine::InputEvent::Type::PointerUp, x, y, finger); }
    // Runs one frame and returns what the handlers heard in it.
    std::vector<std::string> Frame() {
        journal.clear();
        world->Step(1.0 / 60);
        return journal;
    }
    engine::SceneObject* At(const char* path) { return world->FindPath(path); }
    template <class T>
    T* Get(const char* path) {
        return At(path)->Get<T>();
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::InterfaceSystem> ui;
    QueuedInput* input = nullptr;
    ClickCounter* counter = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PointerDispatchTest, TopmostTargetTakesThePressAndBubblesToTheNearestHandler) {
    // The label covers the button and has no handler: the button's object takes it.
    Down(540, 360);
    EXPECT_EQ(Frame(), (Log{"panel:enter", "A:enter", "A:down"}));
    EXPECT_EQ(ui->pressed(), At("/Canvas/Panel/Button A"));
    Up(540, 360);
    EXPECT_EQ(Frame(), (Log{"A:up", "A:click"}));
    EXPECT_EQ(counter->count, 11) << "both bound calls ran, the second with its argument";

    // A plain image passes the press to its parent's handler; the see-through cover over it
    // is no target.
    Down(740, 360);
    Up(740, 360);
    EXPECT_EQ(Frame(), (Log{"A:exit", "panel:down", "panel:up", "panel:click"}));
    EXPECT_EQ(ui->TargetAt({740, 360}), At("/Canvas/Panel/Plain"));

    // The higher canvas is on top, although it lies inside the panel.
    Down(740, 510);
    EXPECT_EQ(Frame(), (Log{"panel:exit", "shade:enter", "shade:down"}));
    Up(740, 510);
    Frame();
    Down(100, 100);
    Up(100, 100);
    EXPECT_EQ(Frame(), (Log{"shade:exit"})) << "empty screen takes nothing";
    EXPECT_EQ(counter->count, 11);
}

TEST_F(PointerDispatchTest, ReleaseGoesToThePressedObjectAndClicksOnlyWhereItBegan) {
    Down(540, 360);
    Move(740, 360);
    Frame();
    Up(740, 360);
    EXPECT_EQ(Frame(), (Log{"A:up"})) << "slid off and released on the panel: no click for anyone";
    EXPECT_EQ(counter->count, 0);

    // Sliding off and back on before the release is still a click.
    Down(540, 360);
    Move(100, 100);
    Move(545, 350);
    Up(545, 350);
    Frame();
    EXPECT_EQ(counter->count, 11);

    // Pressed on the panel, released on the button: neither gets a click.
    Down(740, 360);
    Up(540, 360);
    EXPECT_EQ(Frame(), (Log{"A:exit", "panel:down", "A:enter", "panel:up"}));
    EXPECT_EQ(counter->count, 11);

    // Losing the focus lets go of a held press without a click.
    Down(540, 360);
    Frame();
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    input->next.push_back(lost);
    EXPECT_EQ(Frame(), (Log{"A:up"}));
    EXPECT_EQ(ui->pressed(), nullptr);
}

TEST_F(PointerDispatchTest, EachFingerPressesAndReleasesOnItsOwn) {
    // The first finger holds the panel; a second taps the button meanwhile.
    Down(740, 360);
    Frame();
    Down(540, 360, 1);
    EXPECT_EQ(Frame(), (Log{"A:down"})) << "a further finger presses without hovering";
    EXPECT_EQ(ui->pressed(), At("/Canvas/Panel")) << "the primary press is untouched";
    Move(100, 100, 1);
    Move(545, 350, 1);
    Up(545, 350, 1);
    EXPECT_EQ(Frame(), (Log{"A:up", "A:click"}));
    EXPECT_EQ(counter->count, 11);
    EXPECT_FALSE(world->input().pointerReleased()) << "the primary pointer is still held";
    EXPECT_TRUE(world->input().pointerHeld());
    EXPECT_EQ(world->input().pointerPosition(), (engine::Vec2{740, 360}));
    Up(740, 360);
    EXPECT_EQ(Frame(), (Log{"panel:up", "panel:click"}));

    // Losing the focus lets go of every finger.
    Down(740, 360);
    Down(540, 360, 2);
    Frame();
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    input->next.push_back(lost);
    EXPECT_EQ(Frame(), (Log{"panel:up", "A:up"}));
    Up(540, 360, 2);
    EXPECT_EQ(Frame(), (Log{})) << "a finger let go by the focus loss releases nothing when lifted";
    EXPECT_EQ(counter->count, 11);
}

TEST_F(PointerDispatchTest, DisabledCanvasesAndLockedPartsTakeNoEvents) {
    Get<engine::Canvas>("/Overlay")->SetEnabled(false);
    Down(740, 510);
    Up(740, 510);
    EXPECT_EQ(Frame(), (Log{"panel:enter", "panel:down", "panel:up", "panel:click"})) << "the shade is gone";
    Get<engine::Canvas>("/Canvas")->SetEnabled(false);
    Down(540, 360);
    Up(540, 360);
    EXPECT_EQ(Frame(), (Log{"panel:exit"}));
    EXPECT_EQ(counter->count, 0);
    Get<engine::Canvas>("/Canvas")->SetEnabled(true);

    // A non-interactable button still takes the press (nothing beneath reacts) but gives
    // no click, and shows its disabled tint.
    auto* button = Get<engine::Button>("/Canvas/Panel/Button A");
    button->SetInteractable(false);
    Down(540, 360);
    Up(540, 360);
    Frame();
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Get<engine::Image>("/Canvas/Panel/Button A")->tint(), button->lockedColor);
    button->SetInteractable(true);

    // A locked group: its objects hear nothing, and the panel beneath does not either.
    auto& group = At("/Canvas/Panel/Button A")->Add<engine::TransparencyGroup>();
    group.interactable = false;
    Move(300, 300);
    Down(540, 360);
    Up(540, 360);
    EXPECT_EQ(Frame(), (Log{"panel:exit", "panel:enter"}));
    EXPECT_EQ(counter->count, 0);

    // A group that lets the pointer through: the shade is no target, the panel gets it.
    auto& through = At("/Overlay")->Add<engine::TransparencyGroup>();
    through.blocksPointer = false;
    Get<engine::Canvas>("/Overlay")->SetEnabled(true);
    Down(740, 510);
    Up(740, 510);
    EXPECT_EQ(Frame(), (Log{"panel:down", "panel:up", "panel:click"}));
}

TEST_F(PointerDispatchTest, ScriptedClickPressesTheObjectAtAPath) {
    // Through the input file format and the scene's bound calls, with no display.
    world->SetInputSource(engine::ScriptedInput::FromText(
        "1 click /Canvas/Panel/Button A\n"
        "2 click /Canvas/Panel/Button A/Label\n"
        "3 click /Canvas/Panel/Nothing\n"));
    testing_support::LogCapture log;
    EXPECT_EQ(Frame(), (Log{"panel:enter", "A:enter", "A:down", "A:up", "A:click"}));
    EXPECT_EQ(counter->count, 11);
    Frame();
    EXPECT_EQ(counter->count, 22) << "a click on the label bubbles to its button";
    EXPECT_EQ(Frame(), Log{});
    EXPECT_TRUE(log.Contains("click /Canvas/Panel/Nothing"));

    // A click on a hidden canvas does nothing.
    Get<engine::Canvas>("/Canvas")->SetEnabled(false);
    world->SetInputSource(engine::ScriptedInput::FromText("4 click /Canvas/Panel/Button A\n"));
    Frame();
    EXPECT_EQ(counter->count, 22);
    EXPECT_TRUE(log.Contains("not on an enabled canvas"));
}

}  // namespace
