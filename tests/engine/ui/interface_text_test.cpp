// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/render/font_library.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_text.h"

namespace {

// Checks the preferred size an InterfaceText reports, using a fixture that puts one text at font
// size 40 under a canvas and measures whatever string a test hands it.
class InterfaceTextTest : public ::testing::Test {
protected:
    InterfaceTextTest() {
        auto& canvas = world.CreateObject("Canvas");
        canvas.Add<engine::Canvas>();
        text = &world.CreateObject("Text", &canvas).Add<engine::InterfaceText>();
        text->fontSize = 40;
    }
    // Overwrites the one shared component, so a font size set by the test stays in force for later
    // calls.
    engine::Vec2 Preferred(const std::string& value) {
        text->text = value;
        return text->PreferredSize();
    }
    void TearDown() override { engine::FontLibrary::CloseAll(); }

    engine::World world;
    engine::InterfaceText* text = nullptr;
};

TEST_F(InterfaceTextTest, PreferredSizeGrowsWithTheTextAndItsLines) {
    engine::Vec2 one = Preferred("W");
    engine::Vec2 four = Preferred("WWWW");
    // Stops here on a zero width, because 0 is also near 4 * 0 and the ratio checks below would
    // pass without measuring anything.
    ASSERT_GT(one.x, 0) << "no font could be measured";
    EXPECT_NEAR(four.x, 4 * one.x, 2) << "the real glyph advances add up";
    EXPECT_EQ(four.y, one.y);
    // A line is a little taller than the font size.
    EXPECT_GT(one.y, 40);
    EXPECT_LT(one.y, 60);

    engine::Vec2 three = Preferred("WWWW\nW\nWW");
    EXPECT_EQ(three.x, four.x) << "as wide as the widest line";
    EXPECT_NEAR(three.y, 3 * one.y, 1e-3f);
    EXPECT_EQ(Preferred("WWWW\r\nW\r\nWW"), three) << "a carriage return and line feed make one break";

    text->fontSize = 80;
    engine::Vec2 doubled = Preferred("WWWW");
    EXPECT_NEAR(doubled.x, 2 * four.x, 4);
    EXPECT_NEAR(doubled.y, 2 * four.y, 3);
}

TEST_F(InterfaceTextTest, PreferredSizeIsInReferencePixelsWhateverTheScreen) {
    engine::Vec2 small = Preferred("Level 12");
    // Only the screen changes between the two measurements; the string and font size stay the
    // same, so the sizes must match exactly.
    world.screen() = {2560, 1440};
    EXPECT_EQ(Preferred("Level 12"), small);
}

}  // namespace
