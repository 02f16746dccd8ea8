// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"
#include "tests/support/solid_sprite.h"

namespace {

// A solid 100 × 50 px sprite (1 × 0.5 units) of one colour.
std::unique_ptr<engine::Sprite> SolidSprite(Uint8 r, Uint8 g, Uint8 b, engine::Vec2 pivot = {0.5f, 0.5f}) {
    // At 100 px to the unit the sprite measures 1 × 0.5, and the default pivot puts the object's
    // position at its centre.
    return testing_support::SolidSprite("solid", 100, 50, {r, g, b, 255}, pivot);
}

// Outlives any one test, so a test that reads it has to set it back to 0 first.
int leftView = 0;
class LeaveCounter : public engine::Component {
public:
    void OnLeftView() override { ++leftView; }
};

// Gives each test a fresh world with a camera left at its defaults. The numbers expected below
// rest on those: centred on the origin, 10 units high, so about 17.8 wide at 16:9.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : render(world) {
        auto& cam = world.CreateObject("Camera");
        camera = &cam.Add<engine::Camera>();
        sprite = SolidSprite(255, 0, 0);
    }
    // The angle turns the sprite about z, in the plane of the screen. The renderer gets a bare
    // pointer to the fixture's sprite, so a test that swaps in a sprite of its own must keep that
    // one alive while it is in use.
    engine::SpriteRenderer& Make(engine::Vec3 at, float degrees = 0, engine::Vec3 scale = {1, 1, 1}) {
        auto& o = world.CreateObject("Thing");
        o.SetPosition(at);
        o.SetRelativeAngles({0, 0, degrees});
        o.SetRelativeScale(scale);
        auto& r = o.Add<engine::SpriteRenderer>();
        r.sprite = sprite.get();
        return r;
    }
    // Must stay above `render`: members are built in the order they are declared, and `render` is
    // constructed from the world.
    engine::World world;
    engine::RenderSystem render;
    engine::Camera* camera = nullptr;
    std::unique_ptr<engine::Sprite> sprite;
};

TEST_F(RenderTest, BoundsCoverTheRotatedAndScaledSprite) {
    auto& flat = Make({2, 1, 0});
    EXPECT_NEAR(flat.bounds().size.x, 1, 1e-5f);
    EXPECT_NEAR(flat.bounds().size.y, 0.5f, 1e-5f);
    // Scaled to 2 × 0.5 and then turned a quarter, so width and height change places: 0.5 × 2.
    auto& turned = Make({0, 0, 0}, 90, {2, 1, 1});
    EXPECT_NEAR(turned.bounds().size.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.bounds().size.y, 2, 1e-5f);
    auto& diagonal = Make({0, 0, 0}, 45);
    // The upright box of a turned rectangle is w·cos + h·sin wide. At 45 degrees both factors are
    // the root of a half, giving 1.5 × 0.707, about 1.06, for width and height alike.
    float expected = (1 + 0.5f) * std::sqrt(0.5f);
    EXPECT_NEAR(diagonal.bounds().size.x, expected, 1e-4f);
    EXPECT_NEAR(diagonal.bounds().size.y, expected, 1e-4f);
    // The pivot moves the box, not its size.
    auto pivoted = SolidSprite(0, 0, 255, {0, 0.5f});
    // With the pivot on the left edge the sprite runs from x = 2 to 3, so its centre is at 2.5.
    flat.sprite = pivoted.get();
    EXPECT_NEAR(flat.bounds().center.x, 2.5f, 1e-5f);
}

TEST_F(RenderTest, LeavingTheViewIsToldOnce) {
    leftView = 0;
    auto& r = Make({0, 0, 0});
    r.object().Add<LeaveCounter>();
    world.Step(1.0 / 60);
    EXPECT_TRUE(r.seen());
    r.object().SetPosition({20, 0, 0});  // the view is about 17.8 × 10 at 16:9
    world.Step(1.0 / 60);
    // A second step out of view: a hook called on every unseen frame, instead of on the change,
    // would bring the count to 2.
    world.Step(1.0 / 60);
    EXPECT_FALSE(r.seen());
    EXPECT_EQ(leftView, 1);
    r.object().SetPosition({8.8f, 0, 0});  // half inside the right edge at 8.89
    world.Step(1.0 / 60);
    EXPECT_TRUE(r.seen());
    r.SetEnabled(false);
    world.Step(1.0 / 60);
    EXPECT_FALSE(r.seen()) << "a disabled renderer is seen by nobody";
    // Disabling a renderer that was in view counts as leaving it, so the hook runs a second time.
    EXPECT_EQ(leftView, 2);
}

TEST_F(RenderTest, OffscreenFrameHasTheSpriteWhereTheCameraPutsIt) {
    camera->clearColor = {0, 0, 0, 1};
    Make({-4, 2, 0}, 0, {2, 2, 1});
    world.Step(1.0 / 60);
    engine::OffscreenTarget target(1280, 720);
    render.Draw(target.painter());
    SDL_Surface* s = target.surface();
    // Surface rows count down from the top, so a height measured up from the bottom is turned
    // over: yUp 0 reads row 719.
    auto pixel = [s](int x, int yUp) {
        auto* row = static_cast<Uint8*>(s->pixels) + (s->h - 1 - yUp) * s->pitch;
        return std::array<int, 3>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // 72 px per unit: the 2 × 1 unit sprite spans x 280..424, y 468..540 (origin bottom left).
    EXPECT_EQ(pixel(352, 504), (std::array<int, 3>{255, 0, 0}));
    // Six pixels inside the lower left corner at 280, 468. The next two points lie ten pixels
    // outside the left and top edges, and the last is the empty middle of the screen.
    EXPECT_EQ(pixel(286, 474), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(270, 504), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(352, 550), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(640, 360), (std::array<int, 3>{0, 0, 0}));
}

// A moved sprite is judged by a ball about its object before its corners are turned; along the
// view's edges, turned, scaled, mirrored and under a turned, scaled parent, the pass must still
// say what the box says.
TEST_F(RenderTest, AMovedSpriteIsSeenExactlyAsItsBoxMeetsTheView) {
    auto& holder = world.CreateObject("Holder");
    holder.SetRelativeAngles({0, 0, 30});
    holder.SetRelativeScale({1.5f, 0.75f, 1});
    std::vector<engine::SpriteRenderer*> made;
    // The sweep crosses the view's right edge at about 8.89 while y = 4.5 keeps the sprites near
    // its top edge at 5, so both edges and the corner come into play.
    for (float x = 7.5f; x <= 10.5f; x += 0.05f)
        for (float degrees : {0.0f, 15.0f, 45.0f, 80.0f})
            for (float scale : {0.5f, 1.0f, 2.5f}) {
                auto& r = Make({x, 4.5f, 0}, degrees, {scale, scale, 1});
                r.mirrorX = degrees == 15.0f;
                if (scale == 2.5f) r.object().MoveUnder(&holder);
                made.push_back(&r);
            }
    for (int frame = 0; frame < 3; ++frame) {
        // Everything is moved before each step, so the pass has to judge every sprite as a moved
        // one on all three frames.
        for (auto* r : made) r->object().SetPosition(r->object().position() + engine::Vec3{0.013f, 0.011f, 0});
        world.Step(1.0 / 60);
        int seen = 0;
        for (auto* r : made) {
            ASSERT_EQ(r->seen(), camera->IsVisible(r->bounds())) << r->object().position().x << ", frame " << frame;
            seen += r->seen();
        }
        // Some must be seen and some not. If all fell on one side, the comparison above could pass
        // without testing the edge.
        EXPECT_GT(seen, 0);
        EXPECT_LT(seen, static_cast<int>(made.size()));
    }
}

// Boxes are kept between reads, so they must follow the object, its parents, the sprite and
// the mirror flags.
TEST_F(RenderTest, KeptBoxesFollowTheTransformTheSpriteAndMirroring) {
    auto& holder = world.CreateObject("Holder");
    auto& r = Make({0, 0, 0}, 0, {1, 1, 1});
    r.object().MoveUnder(&holder);
    // 3 units wide with its pivot on the left edge, so swapping it in changes both the size and
    // the centre of the box.
    auto wide = testing_support::SolidSprite("wide", 300, 50, {255, 0, 0, 255}, {0, 0.5f});
    EXPECT_NEAR(r.bounds().size.x, 1, 1e-4f);
    // Only the parent changes here. The renderer's own object is not touched, yet its box must
    // double.
    holder.SetRelativeScale({2, 2, 1});
    EXPECT_NEAR(r.bounds().size.x, 2, 1e-4f);
    holder.SetPosition({3, 0, 0});
    EXPECT_NEAR(r.bounds().center.x, 3, 1e-4f);
    r.sprite = wide.get();
    // 3 units times the parent's scale of 2 is 6. From the pivot at x = 3 the sprite runs to 9,
    // which puts its centre at 6.
    EXPECT_NEAR(r.bounds().size.x, 6, 1e-4f);
    EXPECT_NEAR(r.bounds().center.x, 6, 1e-4f);
    // Mirrored about its left-edge pivot, the sprite reaches left instead.
    r.mirrorX = true;
    EXPECT_NEAR(r.bounds().center.x, 0, 1e-4f);
    // `wide` is destroyed when this test body ends, before the fixture's world, so the renderer is
    // pointed back at the fixture's sprite.
    r.sprite = sprite.get();
}

// Drawn first, an upright opaque sprite over the whole screen paints every pixel, so the frame
// is not cleared before it; anything less and it is.
TEST_F(RenderTest, AnOpaqueBackdropOverTheWholeScreenStandsInForTheClear) {
    engine::OffscreenTarget target(1280, 720);
    camera->clearColor = {0, 1, 0, 1};
    // 18 × 10.5 units, a little more than the view's 17.8 × 10.
    engine::SpriteRenderer& backdrop = Make({0, 0, 0}, 0, {18, 21, 1});
    // The first frame is drawn without the backdrop, which leaves the target green all over for
    // the second draw to cover.
    backdrop.SetEnabled(false);
    world.Step(1.0 / 60);
    render.Draw(target.painter());
    backdrop.SetEnabled(true);
    world.Step(1.0 / 60);
    EXPECT_TRUE(backdrop.Covers(*camera, 1280, 720));
    render.Draw(target.painter());
    // Had a pixel been missed, the green of the frame before would show there.
    SDL_Surface* s = target.surface();
    int notRed = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] != 255 || p[1] != 0 || p[2] != 0) ++notRed;
        }
    EXPECT_EQ(notRed, 0);

    // One step short of opaque, the closest a sprite can come to covering while still letting the
    // background through.
    auto glass = testing_support::SolidSprite("glass", 100, 50, {255, 0, 0, 254});
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"turned", [&] { backdrop.object().SetRelativeAngles({0, 0, 1}); }, [&] { backdrop.object().SetRelativeAngles({}); }},
        {"short of an edge", [&] { backdrop.object().SetRelativeScale({17, 21, 1}); },
         [&] { backdrop.object().SetRelativeScale({18, 21, 1}); }},
        {"faded", [&] { backdrop.color.a = 0.5f; }, [&] { backdrop.color.a = 1; }},
        {"see-through pixels", [&] { backdrop.sprite = glass.get(); }, [&] { backdrop.sprite = sprite.get(); }},
        {"added light", [&] { backdrop.material = world.assets().Get<engine::Material>("additive"); },
         [&] { backdrop.material = nullptr; }},
    };
    // Each change is undone and checked again, so every case starts from a covering backdrop and a
    // refusal is due to that one change. `Covers` has to answer from the current state, as no step
    // is run in between.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(backdrop.Covers(*camera, 1280, 720)) << c.what;
        c.undo();
        EXPECT_TRUE(backdrop.Covers(*camera, 1280, 720)) << c.what;
    }
}

TEST_F(RenderTest, FlashMaterialDrawsTheSilhouetteAndDrawOrderLayers) {
    camera->clearColor = {0, 0, 0, 1};
    auto& below = Make({0, 0, 0});
    auto& above = Make({0, 0, 0});
    auto green = SolidSprite(0, 255, 0);
    above.sprite = green.get();
    // Puts `below` on top in spite of its name. Both sprites stand at the same place, so the order
    // decides which one the centre pixel shows.
    below.drawOrder = 1;
    testing_support::TempAssets none;
    engine::Assets assets({none.root()});
    below.material = assets.Get<engine::Material>("flash");
    // A plain per-channel tint of the red sprite with blue would come out black. Pure blue at the
    // centre shows that the material replaces the sprite's own colour.
    below.color = {0, 0, 1, 1};
    engine::OffscreenTarget target(1280, 720);
    render.Draw(target.painter());
    auto* centre = static_cast<Uint8*>(target.surface()->pixels) + 360 * target.surface()->pitch + 640 * 4;
    EXPECT_EQ((std::array<int, 3>{centre[0], centre[1], centre[2]}), (std::array<int, 3>{0, 0, 255}))
        << "the higher order draws on top, as a solid silhouette tinted blue";
}

}  // namespace

namespace {
// Reads the view in its creation hook, as spawners and the ship do.
class ViewReader : public engine::Component {
public:
    // Stays at -1 if the hook finds no camera, a height that cannot be mistaken for a real view's.
    float seenHeight = -1;
    void OnCreate() override {
        if (engine::Camera* camera = engine::Camera::Primary(world())) seenHeight = camera->ViewBounds().size.y;
    }
};
// Lets the scene text below name this type in its "components" list.
STARWRAP_COMPONENT(ViewReader);
}  // namespace

// One reader is listed before the camera and one after it. Both must see a height of 10, twice the
// halfHeight of 5, so the camera has to be ready before any reader's creation hook runs.
TEST(CameraOrderTest, CreationHooksSeeTheViewWhateverTheFileOrder) {
    testing_support::TempAssets assets;
    assets.Scene("level", R"({"objects": [
        {"name": "Early", "components": [{"type": "ViewReader"}]},
        {"name": "Camera", "components": [{"type": "Camera", "halfHeight": 5}]},
        {"name": "Late", "components": [{"type": "ViewReader"}]}]})");
    engine::World world(assets.Settings());
    world.LoadSceneNow("level");
    EXPECT_FLOAT_EQ(world.FindPath("/Early")->Get<ViewReader>()->seenHeight, 10) << "listed above the camera";
    EXPECT_FLOAT_EQ(world.FindPath("/Late")->Get<ViewReader>()->seenHeight, 10);
}
