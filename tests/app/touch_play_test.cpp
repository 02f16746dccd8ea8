// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/scripted_input.h"
#include "player/joystick.h"
#include "player/player_controls.h"
#include "player/screen_button.h"
#include "tests/support/level_run.h"

namespace {

// Builds the input script one event per line, each led by the frame it is due on and closed by the
// newline that parts it from the next. At writes a point as the two numbers a pointer event takes,
// so a button's position can go straight into the script.
std::string Line(long frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }
std::string At(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A phone's two thumbs on the shipped level: one steering, the other on the nuke button.
TEST(TouchPlayTest, ASecondFingerFiresTheNukeWhileTheFirstSteers) {
    testing_support::LevelRun run(1);
    engine::World& world = run.world();
    for (int i = 0; i < 100; ++i) run.Step();  // past the intro's coast
    // The lines below dereference all three, so a missing one has to end the test here.
    ASSERT_TRUE(Joystick::instance(world) && Nuke::instance(world) && PlayerControls::instance(world));
    PlayerControls::instance(world)->ShowNukeStock(2);
    const engine::Vec2 nuke = Nuke::instance(world)->rectTransform->ScreenCenter();
    // The script names frames by the world's own clock, so each event is counted from the frame
    // reached after the coast.
    const long f = world.clock().frame;
    // A trailing 1 marks the second finger's events; those without it belong to the first.
    world.SetInputSource(engine::ScriptedInput::FromText(
        Line(f + 1, "pointer-down 300 200") + Line(f + 2, "pointer-move 400 250") +
        Line(f + 4, "pointer-down " + At(nuke) + " 1") + Line(f + 6, "pointer-up " + At(nuke) + " 1") +
        Line(f + 7, "pointer-move 301 230")));
    run.Step();
    run.Step();
    EXPECT_GT(Joystick::instance(world)->direction.x, 0) << "the first finger steers";
    run.Step();
    run.Step();
    EXPECT_TRUE(Nuke::instance(world)->down) << "the second finger holds the nuke button";
    EXPECT_EQ(Joystick::instance(world)->direction, (engine::Vec2{})) << "idle while the nuke is held, as with one finger";
    run.Step();
    // One down from the stock of 2 shown above; the fallback of -1 keeps a missing entry from
    // passing as a count.
    EXPECT_EQ(world.preferences().Integer("nukes5", -1), 1) << "one nuke fired";
    run.Step();
    run.Step();
    EXPECT_FALSE(Nuke::instance(world)->down);
    // The last move less the first touch: 301 - 300 = 1 and 230 - 200 = 30. Measured from the
    // earlier move to 400 250 it would be -99, -20.
    EXPECT_EQ(Joystick::instance(world)->direction, (engine::Vec2{1, 30}))
        << "steering again from where the first finger came down";
}

}  // namespace
