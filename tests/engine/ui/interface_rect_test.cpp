/*
 * Checks where interface rectangles end up on screen, and which points they contain, for given
 * anchors, pivots, offsets and parents. Each test starts from a fresh world with one canvas,
 * builds rectangles through the fixture's Make and compares their screen corners with worked-out
 * numbers. Tests that change the screen or move an object step the world before reading the layout
 * again, while freshly made rectangles are read at once. Screen coordinates have y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_system.h"

namespace {

using engine::InterfaceRect;
using engine::Vec2;

class InterfaceRectTest : public ::testing::Test {
protected:
    // The canvas keeps its default reference size, unlike one set up for a doubled scale, so on
    // the starting screen one reference pixel is one screen pixel and the expected numbers can be
    // read directly.
    InterfaceRectTest() : render(world), ui(world, render) {
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->Add<engine::Canvas>();
    }
    // A null parent means the canvas itself. The offset goes in last because it is measured with
    // the anchors, pivot and size set before it.
    InterfaceRect& Make(engine::SceneObject* parent, Vec2 anchorLow, Vec2 anchorHigh, Vec2 pivot, Vec2 position,
                        Vec2 sizeOffset) {
        auto& o = world.CreateObject("Item", parent ? parent : canvasObject);
        auto& rect = o.Add<InterfaceRect>();
        rect.anchorLow = anchorLow, rect.anchorHigh = anchorHigh, rect.pivot = pivot, rect.sizeOffset = sizeOffset;
        rect.SetAnchorOffset(position);
        return rect;
    }
    // Corners 0 and 2 are opposite ones, which is enough to pin down an upright rectangle; a
    // turned one would need the other two as well.
    void ExpectCorners(InterfaceRect& rect, Vec2 bottomLeft, Vec2 topRight, const std::string& label) {
        auto c = rect.ScreenCorners();
        EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f) << label;
        EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f) << label;
        EXPECT_NEAR(c[2].x, topRight.x, 1e-3f) << label;
        EXPECT_NEAR(c[2].y, topRight.y, 1e-3f) << label;
    }

    engine::World world;
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

// An axis where both anchors agree takes its size from sizeOffset alone; where they differ,
// sizeOffset is added to the span between them. The stretched case gives 1280 - 40 = 1240 wide and
// 720 - 20 = 700 high. The pivot is the point of the rectangle that the position places: at (0.25,
// 1) a 100 × 40 box hangs below (640, 360) and starts 25 to its left.
TEST_F(InterfaceRectTest, AnchoredLayoutOnTheCanvas) {
    struct Case {
        const char* name;
        Vec2 anchorLow, anchorHigh, pivot, position, sizeOffset;
        Vec2 size, bottomLeft, topRight;
    };
    // A 1280 × 720 screen: the canvas is 1280 × 720 reference pixels at scale 1.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {200, 100}, {540, 310}, {740, 410}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {1240, 700}, {20, 10}, {1260, 710}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {100, 50}, {1170, 660}, {1270, 710}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 80}, {1280, 80}, {0, 20}, {1280, 100}},
        {"left edge, pivot left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {100, 100}, {100, 100}, {30, 310}, {130, 410}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 40}, {100, 40}, {615, 320}, {715, 360}},
    };
    for (const Case& c : cases) {
        auto& rect = Make(nullptr, c.anchorLow, c.anchorHigh, c.pivot, c.position, c.sizeOffset);
        EXPECT_NEAR(rect.size().x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(rect.size().y, c.size.y, 1e-3f) << c.name;
        ExpectCorners(rect, c.bottomLeft, c.topRight, c.name);
        // Reading the offset back must give what was set, whatever the anchors and pivot.
        EXPECT_NEAR(rect.anchorOffset().x, c.position.x, 1e-3f) << c.name;
    }
}

TEST_F(InterfaceRectTest, NestedRectsAndPlainContainers) {
    auto& panel = Make(nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20});  // 20..1260 × 10..710
    // Anchors are fractions of the parent's rectangle, not the screen's: a quarter of the panel's
    // 1240 is 310, plus its left edge at 20 makes 330.
    auto& half = Make(&panel.object(), {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectCorners(half, {330, 10}, {950, 710}, "middle half of the panel");
    // A container without a rectangle offers an empty one at its origin: children sit at
    // their anchored position from it, whatever their anchors.
    auto& content = world.CreateObject("Content", &half.object());
    content.SetRelativePosition({0, 100, 0});
    // The half's origin is its centre (640, 360), so the container sits at (640, 460) and the
    // item's centre at (650, 440). The anchors of {1, 1} add nothing, as the container has no
    // extent.
    auto& item = Make(&content, {1, 1}, {1, 1}, {0.5f, 0.5f}, {10, -20}, {40, 20});
    ExpectCorners(item, {630, 430}, {670, 450}, "item of a plain container");
}

TEST_F(InterfaceRectTest, CanvasScalesWithScreenHeightAndAnchorsFollowTheScreen) {
    auto& corner = Make(nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    auto& centred = Make(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    world.screen() = {1920, 1080};
    world.Step(1.0 / 60);
    // 1080 / 720 gives 1.5, so the corner's 10-pixel margin becomes 15 and its 100 × 50 size 150 ×
    // 75: its right edge falls at 1920 - 15 = 1905.
    EXPECT_FLOAT_EQ(canvas->pixelScale(), 1.5f);
    ExpectCorners(corner, {1755, 990}, {1905, 1065}, "1080p");
    ExpectCorners(centred, {810, 465}, {1110, 615}, "1080p");
    // A wider screen keeps the height in reference pixels and widens the canvas.
    world.screen() = {2560, 1080};
    world.Step(1.0 / 60);
    EXPECT_NEAR(canvas->size().x, 2560 / 1.5f, 1e-2f);
    ExpectCorners(corner, {2395, 990}, {2545, 1065}, "ultra-wide");
    // A new screen size moves the object, but must not leak into the offset it was given.
    EXPECT_NEAR(corner.anchorOffset().x, -10, 1e-3f);
}

TEST_F(InterfaceRectTest, CanvasesKeepOutOfTheCoveredEdgesUnlessTheyCoverThem) {
    // A phone held sideways: a cut-out on the left, the home bar at the bottom.
    world.screen() = {2400, 1080};
    // Set after the size, because assigning a new screen replaces the covered edges too.
    world.screen().covered = {.left = 120, .right = 30, .top = 0, .bottom = 60};
    auto& corner = Make(nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    auto& bottomLeft = Make(nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
    auto& veilObject = world.CreateObject("Veil Canvas");
    auto& veilCanvas = veilObject.Add<engine::Canvas>();
    veilCanvas.overCoveredEdges = true;
    auto& veil = Make(&veilObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    world.Step(1.0 / 60);
    // The clear part is 2250 × 1020: the scale follows its height.
    EXPECT_FLOAT_EQ(canvas->pixelScale(), 1020.0f / 720);
    // The clear part ends at 2400 - 30 = 2370 on the right and reaches the top of the screen,
    // where nothing is covered.
    ExpectCorners(corner, {2370 - 100 * 1020.0f / 720, 1080 - 50 * 1020.0f / 720}, {2370, 1080}, "top-right");
    ExpectCorners(bottomLeft, {120, 60}, {120 + 100 * 1020.0f / 720, 60 + 50 * 1020.0f / 720}, "bottom-left");
    ExpectCorners(veil, {0, 0}, {2400, 1080}, "a veil over the covered edges");
    // Edges smaller than the view's own bands change nothing.
    world.screen() = engine::Screen::Fit(2000, 720, {.left = 100, .right = 100, .top = 0, .bottom = 0});
    // Makes sure the case is the intended one: the bands must be wider than the covered 100
    // pixels, or the equalities below would test nothing.
    ASSERT_GT(world.screen().viewX(), 100);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.screen().clearX(), world.screen().viewX());
    EXPECT_EQ(world.screen().clearWidth(), world.screen().viewWidth());
}

TEST_F(InterfaceRectTest, MovesThroughTheTransformAreKept) {
    auto& corner = Make(nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    engine::Vec3 at = corner.object().relativePosition();
    corner.object().SetRelativePosition({at.x - 50, at.y, at.z});
    world.Step(1.0 / 60);
    // The step takes the move into the offset, -10 - 50 = -60, instead of putting the object back
    // where its old offset had it.
    EXPECT_NEAR(corner.anchorOffset().x, -60, 1e-3f);
    world.screen() = {1920, 1080};
    world.Step(1.0 / 60);
    // The offset of -60 scales with the canvas: 1920 - 90 = 1830 for the right edge. Had the move
    // been forgotten, it would be 1905.
    ExpectCorners(corner, {1680, 990}, {1830, 1065}, "moved, then the screen grew");

    // A copy put under another parent and placed by code stays where the code put it.
    auto& strip = world.CreateObject("Strip", canvasObject);
    strip.Add<InterfaceRect>();
    engine::SceneObject* copy = world.Copy(corner.object());
    // With false the copy keeps its relative values under the new parent; the next line then
    // places it by code.
    copy->MoveUnder(&strip, false);
    copy->SetRelativePosition({300, 0, 0});
    world.Step(1.0 / 60);
    // Compared exactly, so a layout pass that rewrote the position, even with a rounding error,
    // would fail here.
    EXPECT_EQ(copy->relativePosition(), (engine::Vec3{300, 0, 0}));
    // Its anchors now measure from the strip: the reference point is the strip's top right.
    EXPECT_NEAR(copy->Get<InterfaceRect>()->anchorOffset().x, 250, 1e-3f);
}

// Left and bottom edges belong to the rectangle, right and top ones do not, so two upright
// rectangles that share an edge never both contain a point on it.
TEST_F(InterfaceRectTest, PointTestsIncludeMinimumEdgesOnly) {
    auto& rect = Make(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});  // 540..740 × 310..410
    struct Case {
        Vec2 point;
        bool inside;
    };
    const Case cases[] = {{{540, 310}, true},   {{739.9f, 409.9f}, true}, {{740, 350}, false}, {{600, 410}, false},
                          {{539.9f, 350}, false}, {{600, 309.9f}, false}, {{640, 360}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rect.ContainsScreenPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;
    // Local points are measured from the pivot, here the centre, so the rectangle spans -100..100
    // × -50..50.
    EXPECT_TRUE(rect.ContainsLocalPoint({-100, -50}));
    EXPECT_FALSE(rect.ContainsLocalPoint({100, 0}));
    EXPECT_FALSE(rect.ContainsLocalPoint({0, 50}));

    // Turned a quarter and doubled: 200 × 400 screen pixels standing upright.
    rect.object().SetRelativeAngles({0, 0, 90});
    rect.object().SetRelativeScale({2, 2, 1});
    // The upright box covers 540..740 × 160..560. Without the turn it would be 440..840 ×
    // 260..460, which leaves out this point and takes in the next one.
    EXPECT_TRUE(rect.ContainsScreenPoint({640, 550}));
    EXPECT_FALSE(rect.ContainsScreenPoint({760, 360}));
    EXPECT_TRUE(rect.ContainsScreenPoint({735, 360}));
}

}  // namespace
