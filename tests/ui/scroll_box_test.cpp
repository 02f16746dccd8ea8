// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/text_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_text.h"
#include "engine/ui/image.h"
#include "tests/support/log_capture.h"
#include "tests/support/page_world.h"
#include "ui/link.h"
#include "ui/scroll_box.h"

namespace {

using testing_support::LogCapture;
using testing_support::PageWorld;

// A page 400 × 200 at the screen's centre (screen 440..840 × 260..460), so the cursor
// starts at y 100.
class Page {
public:
    // The extra fields are spliced into the middle of the ScrollBox entry, so they must be empty
    // or end in a comma, as in "allCaps": true, with its comma. The constructor only loads the
    // scene; the items are made when the world is stepped, so a test steps before it looks at
    // them.
    explicit Page(const std::string& script, const std::string& fields = "") {
        world.assets.Write("text/page.txt", script);
        world.assets.Write("text/bar.txt", "A|B");
        // Scripts name sprites, texts and fonts by their names in this bank. A name outside it,
        // such as "comet", serves the tests as the missing asset.
        world.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Box", "components": [{"type": "InterfaceRect", "sizeOffset": [400, 200]},
              {"type": "ScrollBox", "script": "page", )" + fields + R"(
               "assetBank": {"assets": [{"sprite": "ship"}, {"sprite": "alien"}, {"sprite": "boss"},
                                        {"text": "bar"}, {"font": "DejaVu Sans"}]}}]}]})");
        // Borrowed from the world member, so it is good for as long as the page lives.
        box = world.world.FindPath("/Canvas/Box")->Get<ScrollBox>();
    }

    // "name (x, y)", with " -> address" for a linked item, in creation order.
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < box->content->childCount(); ++i) {
            engine::SceneObject* item = box->content->child(i);
            char at[64];
            // Two decimals absorb float rounding, which lets whole lists be compared as text. The
            // helper At below must keep the same format.
            std::snprintf(at, sizeof at, " (%.2f, %.2f)", item->relativePosition().x, item->relativePosition().y);
            Link* link = item->Get<Link>();
            // A link with an empty address still prints its arrow, so it can be told from an item
            // with no link at all.
            out.push_back(item->name() + at + (link ? " -> " + link->link : ""));
        }
        return out;
    }
    // Grows as the page is pushed up; 0 is the page at its top.
    float ContentY() const { return box->content->relativePosition().y; }

    PageWorld world;
    ScrollBox* box = nullptr;
};

// Builds the expected form of an entry of Items, rounded in the same way, so positions worked out
// from a measured line height can be compared exactly.
std::string At(const std::string& name, float x, float y) {
    char at[64];
    std::snprintf(at, sizeof at, " (%.2f, %.2f)", x, y);
    return name + at;
}

// Half a line of DejaVu Sans at 32 and the default margin of 1.
float HalfLine() { return engine::TextImage::Measure("A", nullptr, 32).y / 2 + 1; }

// Each line puts its item half its height plus a margin below the cursor, then moves the cursor
// past it. The ship is 64 high: 100 − 32 − 1 = 67, and the page has used 66. With verticalSpacing
// off the cursor stays put, so ship and alien share y 100, and the boss, 80 high, follows at 100 −
// 41 = 59.
TEST(ScrollBoxScriptTest, LinesPlaceTheirItemsDownTheCursor) {
    // A text line's centre lies t below the cursor and the line uses 2t, so a second line is
    // centred at 100 − 3t.
    const float t = HalfLine();
    struct Case {
        std::string script;
        std::vector<std::string> items;
        // What the cursor has travelled, not what the items cover: a background boss 80 high adds
        // nothing to the 66 of the ship after it.
        float contentHeight;
    };
    // Scale applies to offsets and margins too. At scale 2, x=10 gives 20, y+=15 moves the cursor
    // by 30, and the alien, 40 high, is centred 2 × (20 + 1) = 42 lower, at 28. A reset brings the
    // scale back to 1 but keeps lineSpacing and x: 100 − 32 − 4 = 64 at x 20. A row with a missing
    // sprite shows nothing yet still moves the cursor by 1, so the next alien is at 100 − 1 − 21 =
    // 78. The line break splits text lines, but not a text asset.
    const Case cases[] = {
        {"image=ship", {At("ship", 0, 67)}, 66},
        {"verticalSpacing=false\nimage=ship\nimage=alien\nverticalSpacing=true\nimage=boss",
         {At("ship", 0, 100), At("alien", 0, 100), At("boss", 0, 59)}, 82},
        {"scale=2\nx=10\ny+=15\nimage=alien", {At("alien", 20, 28)}, 114},
        {"lineSpacing=4\nfont=DejaVu Sans\nx=20\nscale=2\nreset\nimage=ship", {At("ship", 20, 64)}, 72},
        {"imageRowSpacing=10\nimageRow=ship,alien,boss", {At("ship", -92, 60), At("alien", -16, 60), At("boss", 76, 60)}, 81},
        {"imageRow=ship,ship", {At("ship", -44, 68), At("ship", 36, 68)}, 65},
        {"imageRow=ship,comet\nimage=alien", {At("alien", 0, 78)}, 43},
        {"backgroundImage=boss\nimage=ship", {At("boss", 0, 0), At("ship", 0, 67)}, 66},
        {"text=A|B", {At("A", 0, 100 - t), At("B", 0, 100 - 3 * t)}, 4 * t},
        {"text=x\\ny", {At("x", 0, 100 - t), At("y", 0, 100 - 3 * t)}, 4 * t},
        {"textAsset=bar", {At("A|B", 0, 100 - t)}, 2 * t},
        {"text=a=b\ntext=Hello&", {At("Hello", 0, 100 - t) + " -> "}, 2 * t},
        {"image=ship&https://example.org/ship\ntext=a&b&c", {At("ship", 0, 67) + " -> https://example.org/ship",
                                                             At("a", 0, 34 - t)}, 66 + 2 * t},
        {"image=ship\ny+=2.5\nimage=alien", {At("ship", 0, 67)}, 66},
        {"  image=ship\r\n image=alien\r\n\r\n", {At("ship", 0, 67)}, 66},
    };
    // Some cases hold bad lines on purpose; their reports are captured here and checked in a later
    // test.
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new page for each case, so no cursor or style carries over.
        Page page(c.script);
        page.world.Step();
        EXPECT_EQ(page.Items(), c.items);
        EXPECT_NEAR(page.box->contentHeight, c.contentHeight, 0.01f);
    }
}

// A box on the page script "page" with the texts "touch", "part" and "self" in its bank,
// built on a touch screen or not; the texts of its items in order.
std::vector<std::string> Built(const std::string& page, bool device = false, const std::string& fields = "") {
    PageWorld world;
    // Set before the scene loads, because it decides which of the two pages gets built.
    world.services.device = device;
    world.assets.Write("text/page.txt", page);
    // Reached through the touchScript field by name; the bank below lists only the texts that
    // script lines run.
    world.assets.Write("text/touch.txt", "text=Touch");
    world.assets.Write("text/part.txt", "text=B\ntext=C");
    world.assets.Write("text/self.txt", "text=S\nscript=self");
    world.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "InterfaceRect", "sizeOffset": [400, 200]},
          {"type": "ScrollBox", "script": "page", )" + fields + R"(
           "assetBank": {"assets": [{"text": "part"}, {"text": "self"}]}}]}]})");
    world.Step();
    std::vector<std::string> texts;
    // Higher than any item, so the first one passes the comparison.
    float y = 1e9f;
    engine::SceneObject* content = world.world.FindPath("/Canvas/Box")->Get<ScrollBox>()->content.get();
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::SceneObject* item = content->child(i);
        // Strictly falling positions show that nested scripts go on from the same cursor instead
        // of starting again at the top.
        EXPECT_LT(item->relativePosition().y, y) << "each item below the last";
        y = item->relativePosition().y;
        // Every item is taken to be a text, so the pages passed in must not hold image lines. The
        // strings are copied out because the world ends with this function.
        texts.push_back(item->Get<engine::InterfaceText>()->text);
    }
    return texts;
}

// A page under a closed tab waits a frame to be built, then is as one shown from the start.
TEST(ScrollBoxScriptTest, APageUnderAClosedTabIsBuiltAtTheNextFrame) {
    // The long gaps make the page scroll, so the start position can be compared as well as the
    // items.
    const std::string script = "text=Intro\ny+=500\ntext=Weapons\ny+=500";
    Page closed(script, R"("start": "Weapons",)"), shown(script, R"("start": "Weapons",)");
    // Switched off before the first step, so the page meets its start-up frame while hidden. It is
    // not switched on again: the second step alone has to build it.
    closed.world.world.FindPath("/Canvas")->Get<engine::Canvas>()->SetEnabled(false);
    closed.world.Step();
    shown.world.Step();
    // The content object is already there at this point, but has no children.
    EXPECT_TRUE(closed.Items().empty());
    ASSERT_EQ(shown.Items().size(), 2u);
    closed.world.Step();
    EXPECT_EQ(closed.Items(), shown.Items());
    // The start line has to be applied to the late build as well, not just to one made at
    // start-up.
    EXPECT_EQ(closed.ContentY(), shown.ContentY());
}

// A touch screen shows the touch page when the box has one; anything else, and a touch
// screen without one, the page itself.
TEST(ScrollBoxScriptTest, ATouchScreenShowsTheTouchPage) {
    const std::string touchPage = R"("touchScript": "touch",)";
    EXPECT_EQ(Built("text=Keys", true, touchPage), std::vector<std::string>{"Touch"});
    EXPECT_EQ(Built("text=Keys", false, touchPage), std::vector<std::string>{"Keys"});
    EXPECT_EQ(Built("text=Keys", true), std::vector<std::string>{"Keys"});
}

// A script line runs another text of the bank in place, down the same cursor; one missing
// from the bank, and scripts that run each other without end, are reported, named by the
// script whose line it is, and the page goes on.
TEST(ScrollBoxScriptTest, ScriptLinesRunOtherTextsInPlace) {
    LogCapture log;
    EXPECT_EQ(Built("text=A\nscript=part\ntext=D"), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Built("script=missing\ntext=D"), std::vector<std::string>{"D"});
    EXPECT_TRUE(log.Contains("content script \"page\" (/Canvas/Box), line 1: the asset bank holds no text named \"missing\""));
    // The text "self" writes S and then runs itself. With a limit of 4 that gives four S items;
    // the fifth run is refused, every level returns, and the page goes on to D.
    std::vector<std::string> deep(ScrollBox::MAX_SCRIPT_DEPTH, "S");
    deep.push_back("D");
    EXPECT_EQ(Built("script=self\ntext=D"), deep);
    EXPECT_TRUE(log.Contains("content script \"self\" (/Canvas/Box), line 2: script \"self\" runs scripts more than 4 deep"));
}

TEST(ScrollBoxScriptTest, StyleKeywordsReachTheItems) {
    LogCapture log;
    // The four-part colour sets alpha to 0.5 and the three-part one after it leaves alpha alone,
    // giving 1, 0, 0, 0.5. The two-part colour is refused, so "Hi" has the same colour as the
    // ship. "Lo" comes after the reset and shows the defaults.
    Page page("font=DejaVu Sans\ncolor=0.5,0.5,0.5,0.5\ncolor=1,0,0\nrotation=90\nfontSize=20\nscale=1.5\nimage=ship\ncolor=1,0\n"
              "text=Hi\nreset\ntext=Lo",
              R"("allCaps": true,)");
    page.world.Step();
    // Stops the test here if an item is missing, since the lines below reach into all three.
    ASSERT_EQ(page.box->content->childCount(), 3u);
    auto* ship = page.box->content->child(0);
    EXPECT_EQ(ship->Get<engine::Image>()->color, engine::Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(ship->relativeAngles().z, 90, 0.01f);
    EXPECT_EQ(ship->relativeScale(), engine::Vec3(1.5f, 1.5f, 1.5f));
    // The scale sits on the object; the rectangle keeps the sprite's own size.
    EXPECT_EQ(ship->Get<engine::Image>()->rectangle().size(), engine::Vec2(64, 64));
    EXPECT_FALSE(ship->Get<engine::Image>()->takesPointer);
    auto* hi = page.box->content->child(1)->Get<engine::InterfaceText>();
    EXPECT_EQ(hi->text, "HI");
    // Objects are named after the text as shown, so after the capitals are applied.
    EXPECT_EQ(hi->object().name(), "HI");
    EXPECT_EQ(hi->color, engine::Color(1, 0, 0, 0.5f)) << "a two-part colour changes nothing";
    EXPECT_EQ(hi->fontSize, 20);
    EXPECT_FALSE(hi->takesPointer);
    auto* lo = page.box->content->child(2)->Get<engine::InterfaceText>();
    EXPECT_EQ(lo->color, engine::Color());
    EXPECT_EQ(lo->fontSize, 32);
    EXPECT_EQ(lo->object().relativeScale(), engine::Vec3(1, 1, 1));
    // An assertion, because the next line reads through the font.
    ASSERT_NE(lo->font, nullptr) << "reset keeps the font";
    EXPECT_EQ(lo->font->name(), "DejaVu Sans");
}

// A line that cannot be read is left out and the rest builds; a missing image or a value that
// is no number ends the page there.
TEST(ScrollBoxScriptTest, EachBadLineIsReportedOnceAndTheRestBuildsUnlessItEndsThePage) {
    struct Case {
        std::string script;
        int line;
        const char* problem;
        // False unless a row says otherwise: most bad lines cost only themselves.
        bool ends = false;
    };
    const Case cases[] = {
        {"colour=1,1,1", 1, "unknown keyword \"colour\""},
        {"wobble", 1, "unknown command \"wobble\""},
        {"text", 1, "\"text\" needs a value"},
        {"reset=1", 1, "reset takes no value"},
        {"text=a=b", 1, "more than one \"=\""},
        {"x=abc", 1, "x needs a whole number, not \"abc\"; the page ends here", true},
        {"y+=2.5", 1, "y+ needs a whole number", true},
        {"x=nan", 1, "x needs a whole number", true},
        {"scale=inf", 1, "scale needs a number", true},
        {"scale=1,5", 1, "scale needs a number", true},
        {"rotation=1e9", 1, "rotation needs a number", true},
        {"fontSize=9999", 1, "a whole number from 1 to 512", true},
        {"color=1,0", 1, "three or four numbers separated by \",\", not \"1,0\"; the colour stays"},
        {"color=1,x,0", 1, "three or four numbers", true},
        {"image=comet", 1, "no sprite named \"comet\"; the page ends here", true},
        {"backgroundImage=comet", 1, "no sprite named \"comet\"; the page ends here", true},
        {"imageRow=ship,comet", 1, "so the row is empty"},
        {"font=Comic", 1, "no font named \"Comic\""},
        {"textAsset=missing", 1, "no text named \"missing\""},
        {"text=a&b&c", 1, "so the line has no link"},
        {"text=\xff\xfe", 1, "not UTF-8"},
        {"text=\xc0\xaf", 1, "not UTF-8"},
        {"text=\xed\xa0\x80", 1, "not UTF-8"},
        {"text=" + std::string(1 << 20, 'a'), 1, "more than 4096"},
        {std::string("text=a\0b", 8), 1, "zero byte"},
        {"\r\n\n  colour=1", 3, "unknown keyword"},
        {"image=ship\r\nimage=alien\r\ncolor", 3, "needs a value"},
    };
    for (const Case& c : cases) {
        // Cut short because one script holds a megabyte of text, which would swamp a failure
        // message.
        SCOPED_TRACE(c.script.substr(0, 40));
        LogCapture log;
        // The boss is a marker put after the bad line: it is there if the page went on and absent
        // if the page ended.
        Page page(c.script + "\nimage=boss");
        page.world.Step();
        // The message is built only on failure. The count is then not 1, so a list that is not
        // empty has a second line to show.
        ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[1]);
        const std::string& line = log.lines[0];
        EXPECT_NE(line.find("content script \"page\" (/Canvas/Box), line " + std::to_string(c.line) + ": "),
                  std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        // A report must not repeat an overlong value in full.
        EXPECT_LT(line.size(), 300u);
        size_t items = page.box->content->childCount();
        // The count is tested first, because with no items the unsigned subtraction would wrap
        // round.
        EXPECT_EQ(items > 0 && page.box->content->child(items - 1)->name() == "boss", !c.ends);
    }
}

// Where the build ends at a missing image the page still opens at its start line; a bad number
// stops the start-up itself. Either way the items made so far stay.
TEST(ScrollBoxScriptTest, AMissingImageEndsTheScriptAndABadNumberTheWholeStartUp) {
    struct Case {
        const char* line;
        // Whether the start line was still scrolled to after the build had ended.
        bool started;
    };
    for (Case c : {Case{"image=comet", true}, Case{"backgroundImage=comet", true}, Case{"x=2.5", false},
                   Case{"color=1,x,0", false}}) {
        SCOPED_TRACE(c.line);
        LogCapture quiet;
        // The gap of 300 puts "Top" below the box's 200, so reaching it needs a scroll and
        // ContentY rises above 0. If start-up is cut off, the page stays at 0.
        Page page("y+=300\ntext=Top\n" + std::string(c.line) + "\ntext=Below", R"("start": "Top",)");
        page.world.Step();
        ASSERT_EQ(page.Items().size(), 1u);
        EXPECT_EQ(page.box->content->child(0)->name(), "Top");
        EXPECT_EQ(page.ContentY() > 0, c.started) << page.ContentY();
    }
}

TEST(ScrollBoxScriptTest, OversizedScriptsStopAtTheirLimits) {
    std::string lines;
    // Each line moves the cursor by 1, so the page height tells how many lines were run: 5000 of
    // the 100000.
    for (int i = 0; i < 100000; ++i) lines += "y+=1\n";
    {
        LogCapture log;
        Page page(lines);
        page.world.Step();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("line 5001: the script is longer than 5000 lines"), std::string::npos);
        EXPECT_FLOAT_EQ(page.box->contentHeight, 5000);
    }
    {
        LogCapture log;
        // The bars split into more pieces than a page may hold, while the text itself stays under
        // the 4096 limit, so it is the item limit that is met.
        Page page("text=" + std::string(3000, '|'));
        page.world.Step();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("more than 2000 items"), std::string::npos);
        EXPECT_EQ(page.box->content->childCount(), ScrollBox::MAX_ITEMS);
    }
    {
        LogCapture log;
        // An empty separator cannot split anything, so the text stays whole as one item and the
        // setting is reported once.
        Page page("text=A|B", R"("lineBreak": "",)");
        page.world.Step();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("lineBreak is empty"), std::string::npos);
        EXPECT_EQ(page.Items().size(), 1u);
    }
}

TEST(ScrollBoxScrollTest, StartBringsItsLineToTheTop) {
    const float t = HalfLine();
    Page page("text=Intro\ny+=500\nx=40\ntext=Weapons\ny+=500", R"("start": "Weapons",)");
    page.world.Step();
    // The intro uses 2t, the gap 500, and the line's own centre is another t down.
    float lineY = 100 - 2 * t - 500 - t;
    // Scrolled like this the line's centre lies at y 84, which is 16 below the box's top edge at
    // 100. The second gap leaves enough page below for the end not to stop the scroll.
    EXPECT_NEAR(page.ContentY(), -lineY + 100 - 16, 0.01f);
    EXPECT_EQ(page.box->content->relativePosition().x, 0) << "the page keeps its sideways place";

    // A start text that matches no line leaves the page at its top.
    Page none("text=Intro\ny+=500", R"("start": "Nowhere",)");
    none.world.Step();
    EXPECT_EQ(none.ContentY(), 0);
}

TEST(ScrollBoxScrollTest, ShortContentRestsAtTheBottomAndLongContentStopsAtItsEnd) {
    Page shortPage("y+=150");
    shortPage.world.Step();
    // 150 of content in a box of 200 rests at 150 − 200 = −50.
    EXPECT_FLOAT_EQ(shortPage.ContentY(), -50);

    // Flung up hard (25 pixels a frame), it stops at 300 − 200 and drifts back with 5 % of
    // its speed; pulled down past the top, it stops at 0 and drifts back the other way.
    struct Fling {
        // Each input line begins with the frame it belongs to, then gives the action and its
        // screen position, with y growing upwards.
        const char* input;
        float end;
        float back;  // the first frame's drift back
    };
    const Fling flings[] = {
        {"2 pointer-down 640 300\n3 pointer-move 640 450\n4 pointer-up 640 450\n", 100, -1},
        {"2 pointer-down 640 450\n3 pointer-move 640 300\n4 pointer-up 640 300\n", 0, 1},
    };
    for (const Fling& fling : flings) {
        SCOPED_TRACE(fling.input);
        Page page("y+=300");
        page.world.Input(fling.input);
        std::vector<float> ys;
        for (int i = 0; i < 60; ++i) {
            page.world.Step();
            ys.push_back(page.ContentY());
            // The page may touch its limits but never pass them, on any frame.
            ASSERT_GE(ys.back(), 0);
            ASSERT_LE(ys.back(), 100);
        }
        // Skips the two frames before the pointer moves: the second fling starts at 0, which is
        // also its end, and would match at once. If the end is never reached, the index equals the
        // size and the next line stops the test.
        size_t stop = std::find(ys.begin() + 2, ys.end(), fling.end) - ys.begin();
        ASSERT_LT(stop + 2, ys.size());
        // 5 % of 25 is 1.25 a frame before the slowing, within 0.3 of the 1 in the table.
        EXPECT_NEAR(ys[stop + 1] - ys[stop], fling.back, 0.3f);
        // Multiplying by the direction makes the drift positive for both flings.
        EXPECT_GT((ys.back() - ys[stop]) * fling.back, 10) << "the drift back carries on";
    }
}

TEST(ScrollBoxScrollTest, ADragPushesThePageWhichGlidesOnAndSlows) {
    // Long enough that neither end is reached and only the slowing acts on the page.
    Page page("y+=5000");
    page.world.Input("2 pointer-down 640 360\n3 pointer-move 640 390\n4 pointer-up 640 390\n");
    // The factor by which the speed falls each frame.
    const float decay = 1 / (1 + 0.99f / 60);
    page.world.Step(2);
    EXPECT_EQ(page.ContentY(), 0) << "the press itself does not move the page";
    page.world.Step();
    EXPECT_NEAR(page.ContentY(), 5, 1e-4) << "30 pixels × 10 × a 60th of a second";
    std::vector<float> y{page.ContentY()};
    for (int i = 0; i < 61; ++i) {
        page.world.Step();
        y.push_back(page.ContentY());
    }
    EXPECT_NEAR(y[1] - y[0], 5 * decay, 1e-4) << "released, it glides on";
    // Compares two steps sixty frames apart: 1 / 1.0165 to the power 60 is about 0.375.
    float oneSecondLater = (y[61] - y[60]) / (y[1] - y[0]);
    EXPECT_NEAR(oneSecondLater, 0.375f, 0.005f);

    // Outside the box the pointer drags nothing.
    Page outside("y+=5000");
    // x 100 is left of the box, which begins at 440.
    outside.world.Input("2 pointer-down 100 360\n3 pointer-move 100 390\n");
    outside.world.Step(4);
    EXPECT_EQ(outside.ContentY(), 0);
}

TEST(ScrollBoxScrollTest, ALinkedImageOpensItsAddressOnAClickButNotOnADrag) {
    // y=100 puts the cursor back at the top, so the ship is centred at 67 in the box and at 360 +
    // 67 = 427 on the screen, where the drag starts. The drag ends at 447, still over the ship, so
    // it is the movement that keeps it from being a click.
    Page page("y+=500\ny=100\nimage=ship&https://example.org/ship\nimage=alien&javascript:alert(1)\n");
    page.world.Input("2 click /Canvas/Box/Content/ship\n3 click /Canvas/Box/Content/alien\n"
                     "5 pointer-down 640 427\n6 pointer-move 640 447\n7 pointer-up 640 447\n");
    LogCapture log;
    page.world.Step(8);
    // A single entry: neither the drag nor the alien's refused address opened anything.
    EXPECT_EQ(page.world.services.openedUrls, (std::vector<std::string>{"https://example.org/ship"}));
    EXPECT_TRUE(log.Contains("refused to open \"javascript:alert(1)\""));
}

}  // namespace
