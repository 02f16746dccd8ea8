// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/font_library.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/interface_text.h"
#include "engine/ui/transparency_group.h"
#include "tests/support/solid_sprite.h"

namespace {

using engine::Vec2;
using Rgb = std::array<int, 3>;

// Reference 640 × 360 on a 1280 × 720 frame: every reference pixel is two screen pixels.
class CanvasDrawTest : public ::testing::Test {
protected:
    // The member initialisers rely on the declaration order: the render system takes the world,
    // and the interface system takes both. Members are destroyed in reverse, so the world outlives
    // the systems built on it.
    CanvasDrawTest() : render(world), ui(world, render), target(1280, 720) {
        canvas = &MakeCanvas("Canvas", 0);
    }
    engine::Canvas& MakeCanvas(const char* name, int order) {
        auto& c = world.CreateObject(name).Add<engine::Canvas>();
        c.referenceWidth = 640, c.referenceHeight = 360, c.drawOrder = order;
        return c;
    }
    // Anchors and pivot share one value, so an anchor of {1, 1} pins the item's own top-right
    // corner to the canvas's, and a negative position moves it inwards. The offset is set last,
    // once the anchors, pivot and size are in place.
    template <class T>
    T& Make(engine::Canvas& on, Vec2 anchor, Vec2 position, Vec2 size) {
        auto& o = world.CreateObject("Item", &on.object());
        auto& rect = o.Add<engine::InterfaceRect>();
        rect.anchorLow = rect.anchorHigh = rect.pivot = anchor;
        rect.sizeOffset = size;
        rect.SetAnchorOffset(position);
        return o.Add<T>();
    }
    void DrawFrame() {
        world.Step(1.0 / 60);
        render.Draw(target.painter());
    }
    // Surface rows run from the top down while the tests count y upwards, so the row is flipped:
    // yUp 0 reads row 719 of a 720-pixel frame. The step from row to row is the pitch in bytes,
    // and a pixel takes four bytes, of which the first three are returned.
    Rgb Pixel(int x, int yUp) const {
        SDL_Surface* s = target.surface();
        auto* row = static_cast<Uint8*>(s->pixels) + (s->h - 1 - yUp) * s->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
    // The box of lit pixels inside a screen area: {minX, minY, maxX, maxY}, y up.
    std::array<int, 4> Ink(int x0, int y0, int x1, int y1) const {
        // The box starts inside out, so the first lit pixel sets all four sides. If nothing is lit
        // it stays that way, with minX above maxX, which callers can test for. The upper bounds x1
        // and y1 are not scanned themselves.
        std::array<int, 4> box{x1, y1, x0 - 1, y0 - 1};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y)[0] > 128) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }

    // Runs after each test body but before the fixture's members are destroyed, so fonts opened by
    // one test are not carried over into the next.
    void TearDown() override { engine::FontLibrary::CloseAll(); }

    engine::World world;
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    engine::OffscreenTarget target;
    engine::Canvas* canvas = nullptr;
};

// The corner image spans 580..630 × 325..350 in reference pixels, doubled on screen. The black
// samples lie just left of it, above it and right of it, so a wrong anchor, pivot or offset sign
// shows up as a wrong colour.
TEST_F(CanvasDrawTest, ImagesLandWhereTheirAnchorsPutThemInCanvasOrder) {
    // Top-right corner, 10 reference pixels in: screen 1160..1260 × 650..700.
    auto& corner = Make<engine::Image>(*canvas, {1, 1}, {-10, -10}, {50, 25});
    corner.color = {1, 0, 0, 1};
    DrawFrame();
    EXPECT_EQ(Pixel(1200, 675), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(1162, 652), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(1150, 675), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(1200, 710), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(1265, 675), (Rgb{0, 0, 0}));

    // A canvas made later but ordered below draws first; the red corner stays on top.
    auto& below = MakeCanvas("Below", -1);
    // Covers 1080..1280 × 520..720 on screen: the sample at (1200, 675) lies under the red corner,
    // the one at (1100, 600) on green alone.
    auto& green = Make<engine::Image>(below, {1, 1}, {0, 0}, {100, 100});
    green.color = {0, 1, 0, 1};
    DrawFrame();
    EXPECT_EQ(Pixel(1200, 675), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(1100, 600), (Rgb{0, 255, 0}));

    // A disabled canvas draws nothing; its objects stay active.
    below.SetEnabled(false);
    DrawFrame();
    EXPECT_EQ(Pixel(1100, 600), (Rgb{0, 0, 0}));
    EXPECT_TRUE(green.running());
}

TEST_F(CanvasDrawTest, TransparencyAndSprites) {
    auto& faded = Make<engine::Image>(*canvas, {0, 0}, {0, 0}, {50, 50});  // screen 0..100 × 0..100
    faded.color = {0, 0, 1, 1};
    // The group sits on the canvas object, above the image, so the test also shows that its alpha
    // reaches objects below it.
    auto& group = canvas->object().Add<engine::TransparencyGroup>();
    group.alpha = 0.5f;

    // A 100 × 50 sprite kept in proportion inside a 100 × 100 rectangle at the centre:
    // 200 × 100 screen pixels over 540..740 × 310..410.
    auto sprite = testing_support::SolidSprite("wide", 100, 50, {0, 255, 0, 255});
    auto& image = Make<engine::Image>(*canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The image is given only a bare pointer, so the local sprite has to live until the last draw.
    image.sprite = sprite.get();
    image.keepAspect = true;
    DrawFrame();
    Rgb blue = Pixel(50, 50);
    EXPECT_EQ(blue[0], 0);
    EXPECT_NEAR(blue[2], 128, 2) << "half of the group's alpha over black";
    group.alpha = 1;
    // Draws again without stepping the world, so the new alpha has to be picked up by the drawing
    // itself.
    render.Draw(target.painter());
    EXPECT_EQ(Pixel(640, 360), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(545, 315), (Rgb{0, 255, 0}));
    // This sample and the next lie inside the image's rectangle, 260..460 in y, but outside the
    // band the sprite fills.
    EXPECT_EQ(Pixel(640, 300), (Rgb{0, 0, 0})) << "the sprite keeps its 2:1 shape";
    EXPECT_EQ(Pixel(640, 420), (Rgb{0, 0, 0}));
}

TEST_F(CanvasDrawTest, AClipAreaCutsOffDrawingAndThePointerOutsideItsRectangle) {
    // Window 100 × 50 at the centre: screen 540..740 × 310..410. Inside it a red page
    // 100 × 200, pulled up 60 (screen 540..740 × 250..650), and a nested window on its right
    // half, 50 × 200 (screen 640..740 × 250..650), meeting the outer one in 640..740 × 310..410.
    auto& window = Make<engine::Image>(*canvas, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // With an alpha of zero the window paints nothing itself, so the colours sampled inside it
    // come from its children.
    window.color = {0, 0, 0, 0};
    window.object().Add<engine::ClipArea>();
    auto& page = world.CreateObject("Page", &window.object());
    auto& rect = page.Add<engine::InterfaceRect>();
    rect.sizeOffset = {100, 200};
    // Moving up 60 reference pixels puts the page's centre at screen y 480, so its 400 screen
    // pixels run over 280..680. The samples at y 300 and 420 therefore lie on the page and are
    // black only because of the cut.
    rect.SetAnchorOffset({0, 60});
    page.Add<engine::Image>().color = {1, 0, 0, 1};
    auto& inner = world.CreateObject("Inner", &page);
    auto& innerRect = inner.Add<engine::InterfaceRect>();
    innerRect.sizeOffset = {50, 200};
    innerRect.SetAnchorOffset({25, 0});
    inner.Add<engine::ClipArea>();
    auto& green = world.CreateObject("Green", &inner);
    // Far larger than both windows, so green would show at every sample around them if either cut
    // were missing.
    green.Add<engine::InterfaceRect>().sizeOffset = {400, 400};
    green.Add<engine::Image>().color = {0, 1, 0, 1};
    // Drawn after the windows, outside them: not cut.
    Make<engine::Image>(*canvas, {0.5f, 0.5f}, {0, 100}, {20, 20}).color = {0, 0, 1, 1};
    DrawFrame();
    EXPECT_EQ(Pixel(560, 320), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(700, 400), (Rgb{0, 255, 0}));
    EXPECT_EQ(Pixel(560, 300), (Rgb{0, 0, 0})) << "the page below the window is cut off";
    EXPECT_EQ(Pixel(560, 420), (Rgb{0, 0, 0})) << "and above it";
    EXPECT_EQ(Pixel(700, 450), (Rgb{0, 0, 0})) << "the nested window keeps the outer cut";
    EXPECT_EQ(Pixel(520, 360), (Rgb{0, 0, 0}));
    // The blue square lies within the page's bounds but outside the window, so it would vanish if
    // the clipping were still in force after the window's children.
    EXPECT_EQ(Pixel(640, 560), (Rgb{0, 0, 255}));
    // The pointer follows the same cuts as the drawing: the page answers where it is visible, and
    // green answers where it covers the page.
    EXPECT_EQ(ui.TargetAt({560, 320}), &page);
    EXPECT_EQ(ui.TargetAt({700, 400}), &green);
    EXPECT_EQ(ui.TargetAt({700, 450}), nullptr) << "what is cut off takes no pointer";
    EXPECT_EQ(ui.TargetAt({560, 300}), nullptr);
}

TEST_F(CanvasDrawTest, TextSitsInItsRectangleByAlignment) {
    // 300 × 100 reference pixels at the centre: screen 340..940 × 260..460.
    auto& text = Make<engine::InterfaceText>(*canvas, {0.5f, 0.5f}, {0, 0}, {300, 100});
    text.text = "WWW";
    text.fontSize = 30;
    text.alignment = engine::TextAlignment::TopLeft;
    DrawFrame();
    // The scanned area reaches 40 pixels beyond the rectangle on each side, so text that spills
    // over its edge is still measured.
    auto ink = Ink(300, 220, 980, 500);
    ASSERT_LE(ink[0], ink[2]) << "no text drawn";
    EXPECT_NEAR(ink[0], 340, 8);
    EXPECT_NEAR(ink[3], 460, 20);
    EXPECT_LT(ink[2], 640) << "left aligned: the right half stays empty";
    EXPECT_GT(ink[1], 360) << "upper: the lower half stays empty";
    int width = ink[2] - ink[0];
    // PreferredWidth is in reference pixels, hence the factor of two; the tolerance leaves room
    // for the gap between the glyphs' ink and their advance widths.
    EXPECT_NEAR(width, 2 * text.PreferredWidth(), 20) << "drawn at the canvas scale";

    text.alignment = engine::TextAlignment::BottomRight;
    DrawFrame();
    ink = Ink(300, 220, 980, 500);
    EXPECT_NEAR(ink[2], 940, 8);
    EXPECT_NEAR(ink[1], 260, 20);
    EXPECT_GT(ink[0], 640);
    EXPECT_LT(ink[3], 360);
}

}  // namespace
