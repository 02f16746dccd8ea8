#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/support/queued_input.h"
#include "tests/support/temp_assets.h"

namespace {

class Presses : public engine::Component {
public:
    std::string last;
    static void Describe(engine::ComponentType& t) { t.Bind("Press", &Presses::Press); }
    void Press(const std::string& name) { last = name; }
};
STARWRAP_COMPONENT(Presses);

// A focusable button of 88 × 88 at an offset from the screen's centre (640, 360).
std::string Control(const std::string& name, int x, int y, const std::string& focusable = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "InterfaceRect", "anchorOffset": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeOffset": [88, 88]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"object": "/Presses", "component": "Presses", "call": "Press", "argument": ")" +
           name + R"("}]},
        {"type": "Focusable")" + focusable + "}]}";
}

// A row Left, Middle (the first), Right with Top above; Hidden right of the row under a
// sheet; a page 400 × 120 whose window shows Near and hides Far below it, and Outside in
// between, nearer than Far but not on the page.
const std::string kScene = R"({"objects": [
  {"name": "Presses", "components": [{"type": "Presses"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
    Control("Top", 0, 240) + "," + Control("Left", -200, 40) + "," + Control("Middle", 0, 40, R"(, "first": true)") + "," +
    Control("Right", 200, 40) + "," + Control("Hidden", 400, 40) + R"(,
    {"name": "Sheet", "components": [{"type": "InterfaceRect", "anchorOffset": [400, 40], "sizeOffset": [100, 100]},
                                     {"type": "Image"}]},
    {"name": "Page", "components": [{"type": "InterfaceRect", "anchorOffset": [0, -60], "sizeOffset": [400, 120]},
                                    {"type": "ClipArea"}], "children": [)" +
    Control("Near", 0, 0) + "," + Control("Far", 0, -200) + R"(]},)" + Control("Outside", 0, -160) + R"(]}
]})";

class InterfaceFocusTest : public ::testing::Test {
protected:
    InterfaceFocusTest() {
        assets.Scene("ui", kScene);
        world = std::make_unique<engine::World>(assets.Settings());
        render = std::make_unique<engine::RenderSystem>(*world);
        ui = std::make_unique<engine::InterfaceSystem>(*world, *render);
        auto queue = std::make_unique<testing_support::QueuedInput>();
        input = queue.get();
        world->SetInputSource(std::move(queue));
        world->LoadSceneNow("ui");
        presses = world->FindPath("/Presses")->Get<Presses>();
    }
    // One frame with the key pressed in it, then one with it let go.
    void Tap(engine::Key key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = key;
        input->next.push_back(e);
        world->Step(1.0 / 60);
        pressedAfter = world->input().Pressed(key);
        e.type = engine::InputEvent::Type::KeyUp;
        input->next.push_back(e);
        world->Step(1.0 / 60);
    }
    std::string Focused() const { return ui->focused() ? ui->focused()->name() : "none"; }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::InterfaceSystem> ui;
    testing_support::QueuedInput* input = nullptr;
    Presses* presses = nullptr;
    bool pressedAfter = false;
};

using engine::Key;

// The first key shows the ring on the first control without moving it; the arrows then go to
// the nearest control that way that a pointer could reach, never to one under the sheet.
TEST_F(InterfaceFocusTest, TheArrowsWalkTheReachableControls) {
    EXPECT_EQ(Focused(), "none");
    Tap(Key::Right);
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_FALSE(pressedAfter) << "the interface used the arrow";
    const std::pair<Key, const char*> walk[] = {
        {Key::Left, "Left"}, {Key::Left, "Left"}, {Key::Right, "Middle"}, {Key::Right, "Right"},
        {Key::Right, "Right"}, {Key::Up, "Top"}, {Key::Down, "Middle"}, {Key::Down, "Near"}};
    for (auto [key, expected] : walk) {
        Tap(key);
        EXPECT_EQ(Focused(), expected) << engine::KeyName(key);
    }
}

// On a page the arrows walk the page first, to a control its window hides, before one
// outside that is nearer; then out of it.
TEST_F(InterfaceFocusTest, APageIsWalkedBeforeWhatLiesOutsideIt) {
    Tap(Key::Down);
    Tap(Key::Down);
    ASSERT_EQ(Focused(), "Near");
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Far");
    Tap(Key::Up);
    Tap(Key::Down);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Far");
}

// Enter and Space press the focused control as a tap and use the key up; Tab goes on in the
// file's order and round; a pointer press hides the ring, and the next key shows it again
// where it was.
TEST_F(InterfaceFocusTest, EnterAndSpacePressTabGoesOnAndThePointerHidesTheRing) {
    Tap(Key::Enter);
    EXPECT_EQ(presses->last, "Middle");
    EXPECT_FALSE(pressedAfter);
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "Right");
    Tap(Key::Space);
    EXPECT_EQ(presses->last, "Right");
    EXPECT_FALSE(pressedAfter);
    for (const char* next : {"Near", "Far", "Outside", "Top"}) {
        Tap(Key::Tab);
        EXPECT_EQ(Focused(), next);
    }
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::PointerDown;
    down.position = {10, 10};
    input->next.push_back(down);
    world->Step(1.0 / 60);
    EXPECT_EQ(Focused(), "none");
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Top");
}

}  // namespace
