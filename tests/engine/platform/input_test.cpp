// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/input_recorder.h"
#include "engine/platform/scripted_input.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using engine::Key;

// Checks the text form of input events in both directions: scripts drive a World's input state,
// and a recorder writes events out as a script that can be read again. Each World::Step plays the
// next script frame, starting at 1, so the expectations after a step belong to the lines bearing
// that number. Pressed and Released last for the one frame, while Held stays until the matching up
// event. Key names are read without regard to case, as `up` and `SPACE` show.
TEST(InputTest, ScriptDrivesHeldPressedAndThePointer) {
    engine::World world;
    world.SetInputSource(engine::ScriptedInput::FromText(
        "# thrust, then tap\n"
        "1 key-down Up\n"
        "2 pointer-down 100 50   # bottom-left origin\n"
        "3 pointer-move 120 60\n"
        "3 key-up up\n"
        "4 pointer-up 120 60\n"
        "4 key-down SPACE\n"
        "4 key-up Space\n"));
    world.Step(0.1);
    EXPECT_TRUE(world.input().Pressed(Key::Up));
    EXPECT_TRUE(world.input().Held(Key::Up));
    // Frame 2 has no key event, so the key stays held but is no longer newly pressed.
    world.Step(0.1);
    EXPECT_FALSE(world.input().Pressed(Key::Up));
    EXPECT_TRUE(world.input().Held(Key::Up));
    EXPECT_TRUE(world.input().pointerPressed());
    EXPECT_EQ(world.input().pointerPosition(), (engine::Vec2{100, 50}));
    world.Step(0.1);
    EXPECT_TRUE(world.input().pointerHeld());
    EXPECT_FALSE(world.input().pointerPressed());
    EXPECT_EQ(world.input().pointerPosition(), (engine::Vec2{120, 60}));
    EXPECT_FALSE(world.input().Held(Key::Up));
    EXPECT_TRUE(world.input().Released(Key::Up));
    world.Step(0.1);
    EXPECT_TRUE(world.input().pointerReleased());
    EXPECT_FALSE(world.input().pointerHeld());
    // A tap within one frame still counts as pressed.
    EXPECT_TRUE(world.input().Pressed(Key::Space));
    // Down and up both fell in frame 4, so the key ends the frame released.
    EXPECT_FALSE(world.input().Held(Key::Space));
}

TEST(InputTest, BadLinesAreReportedWithTheirLineNumber) {
    // Each message is searched for inside the error text, so an entry may give just its beginning.
    // The first case fails on its second line, which shows that lines are counted.
    const std::pair<const char*, const char*> cases[] = {
        {"1 key-down Up\nx key-down Up\n", "script:2: expected a frame number from 1 to 100000000, got \"x\""},
        {"0 key-down Up\n", "script:1: expected a frame number from 1"},
        {"1 key-down Hyper\n", "script:1: unknown key \"Hyper\""},
        {"1 jump\n", "script:1: unknown event \"jump\""},
        {"1 pointer-down 10\n", "script:1: expected X Y screen coordinates"},
        {"1 click Canvas\n", "script:1: expected an object path starting with /"},
        {"1 focus-lost now\n", "script:1: unexpected \"now\""},
        {"1 pointer-down 10 20 10\n", "script:1: expected a finger number from 0 to 9, got \"10\""},
        {"1 pointer-down 10 20 one\n", "script:1: expected a finger number from 0 to 9, got \"one\""},
        {"1 pointer-up 10 20 1 2\n", "script:1: unexpected \"2\""},
    };
    for (auto& [text, message] : cases) {
        try {
            engine::ScriptedInput::FromText(text, "script");
            // Reached when FromText did not throw, which fails the case.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(InputTest, RecorderWritesWhatTheScriptReadsBack) {
    testing_support::TempAssets folder;
    auto path = (folder.root() / "rec.txt").string();
    // Covers a fractional position, a second finger and an object path with a space in it.
    const char* script = "1 key-down Left\n2 pointer-down 5.5 7\n2 pointer-down 9 8 1\n2 click /Canvas/Pause Button\n3 focus-lost\n";
    {
        // The world lives in an inner scope so that it is gone before the file is opened for
        // reading.
        engine::World world;
        world.SetInputSource(
            std::make_unique<engine::InputRecorder>(engine::ScriptedInput::FromText(script), path));
        for (int i = 0; i < 3; ++i) world.Step(0.1);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Searches rather than compares whole, so other text around the events is allowed. The events
    // must match to the letter: finger 0 is left out, finger 1 is written.
    EXPECT_NE(text.str().find("1 key-down Left\n2 pointer-down 5.5 7\n2 pointer-down 9 8 1\n2 click /Canvas/Pause Button\n3 focus-lost\n"),
              std::string::npos)
        << text.str();
    auto replay = engine::ScriptedInput::FromFile(path);
    EXPECT_EQ(replay->lastFrame(), 3);
}

TEST(InputTest, CrlfLinesReadAsTheirLfForms) {
    // The second line also has a space before its line ending. Both have to go, while the space
    // inside the path on the first line stays.
    auto crlf = engine::ScriptedInput::FromText("1 click /Canvas/Pause Button\r\n2 key-down Up \r\n", "crlf");
    std::vector<engine::InputEvent> events;
    crlf->Poll(1, events);
    // Poll appends to the vector, so after both calls it holds the events of both frames.
    crlf->Poll(2, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].path, "/Canvas/Pause Button");
    EXPECT_EQ(events[1].key, Key::Up);
}

// Positions beyond a long's range were written through an undefined conversion, and big ones
// lost their fraction to six digits.
TEST(InputTest, FarPointerPositionsAreRecordedAsTheyAre) {
    // 6666666.5 cut to six digits would read back as 6666670, and 3e9 is beyond a 32-bit long.
    for (float far : {3e9f, -1e20f, 1e38f, 123456789.0f, 6666666.5f, 0.1f}) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::PointerMove;
        event.position = {far, 2};
        engine::InputEvent back;
        // Parse returns an error message, so an empty string means success.
        ASSERT_EQ(engine::InputEvent::Parse(event.ToString(), back), "") << event.ToString();
        // Exact equality, since the text must carry enough digits to give back the same float.
        EXPECT_EQ(back.position.x, far) << event.ToString();
    }
}

}  // namespace
