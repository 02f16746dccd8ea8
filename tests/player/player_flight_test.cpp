// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <sstream>

#include "effects/particle_2d.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "player/joystick.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "player/screen_button.h"
#include "tests/support/solid_sprite.h"

namespace {

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<engine::Sprite> Square(int pixels) { return testing_support::SolidSprite("square", pixels, pixels); }

// A ship on a 10 × 10 unit screen, with a one-unit square sprite.
class PlayerFlightTest : public ::testing::Test {
protected:
    // The renderer and the interface are both built on the world, so the world must be declared
    // before them; members are also destroyed in reverse order, which lets it outlast both. The
    // ship is activated only once it has its sprite and player, and is not reset here, so each
    // test decides when the intro begins.
    PlayerFlightTest() : render(world), ui(world, render) {
        world.screen() = {1000, 1000};
        world.CreateObject("Camera").Add<engine::Camera>();
        sprite = Square(100);
        auto& ship = world.CreateObject("Ship");
        ship.SetActivated(false);
        ship.Add<engine::SpriteRenderer>().sprite = sprite.get();
        player = &ship.Add<Player>();
        ship.SetActivated(true);
    }
    // Frame numbers in the text count from the next frame.
    void Script(const std::string& text) {
        // Rewrites the leading number of every line: with the clock at 92, "1 key-down W" becomes
        // "93 key-down W". A line needs a number and a space after it, since a blank one would
        // make the conversion throw. Call this just before the steps it is meant for, as the shift
        // is taken from the clock at that moment.
        std::istringstream lines(text);
        std::string line, shifted;
        while (std::getline(lines, line)) {
            size_t space = line.find(' ');
            shifted += std::to_string(std::stoll(line.substr(0, space)) + world.clock().frame) + line.substr(space) + "\n";
        }
        world.SetInputSource(engine::ScriptedInput::FromText(shifted));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Leaves the ship at rest in the centre, undoing the coasting of the intro, but still facing
    // up at 90 degrees, which later checks rely on. Scripts come after this call, because controls
    // are ignored during the intro and frame numbers count from the current clock.
    void SkipIntro() {
        player->Reset();
        Steps(92);
        player->speed = {};
        player->object().SetPosition({0, 0, 0});
    }
    engine::World world;
    engine::RenderSystem render;
    engine::InterfaceSystem ui;
    std::unique_ptr<engine::Sprite> sprite;
    Player* player = nullptr;
};

TEST_F(PlayerFlightTest, TheIntroCoastsUpIgnoringControlsAndBorders) {
    player->Reset();
    Script("1 key-down Up\n1 key-down Left\n");
    float expectedSpeed = 2, expectedY = -5;
    // Repeats the ship's motion by hand, moving first and slowing afterwards. The first frame goes
    // from -5 to -5 + 2/60, about -4.967, at the full speed of 2, and only then is the speed
    // multiplied by the drag. The other order would fall short on every frame.
    for (int i = 0; i < 89; ++i) {
        world.Step(kFrame);
        expectedY += expectedSpeed * static_cast<float>(kFrame);
        expectedSpeed *= Player::DRAG;
    }
    EXPECT_NEAR(player->object().position().y, expectedY, 1e-3f) << "below the bottom edge, not wrapped";
    EXPECT_NEAR(player->speed.y, expectedSpeed, 1e-4f);
    EXPECT_NEAR(player->object().angle(), 90, 1e-3f);
    // The keys have been held since the first frame, so no new press is needed: thrust and turning
    // take effect as soon as the intro lets them.
    Steps(3);
    EXPECT_GT(player->speed.y, expectedSpeed) << "thrust counts once the intro is over";
    EXPECT_NE(std::round(player->object().angle()), 90);
}

TEST_F(PlayerFlightTest, HeldThrustConvergesToTopSpeed) {
    SkipIntro();
    Script("1 key-down W\n");
    Steps(1200);
    // Each frame adds 0.1275 and then keeps 0.9875 of the sum, so the speed settles where v = (v +
    // 0.1275) x 0.9875, about 10.07. Slowing before adding would settle at 10.2, outside the
    // tolerance. After 1200 frames the remaining gap is far smaller than 0.01.
    EXPECT_NEAR(player->speed.Length(), 0.1275f * 0.9875f / (1 - 0.9875f), 0.01f);
}

TEST_F(PlayerFlightTest, WrapsByTheNumbers) {
    SkipIntro();
    struct Case {
        engine::Vec3 from, to;
    };
    // A 10 × 10 screen and a 1 × 1 ship: gone past an edge, it comes back just outside the other.
    const Case cases[] = {{{5.6f, 0, 0}, {-5.5f, 0, 0}}, {{-5.6f, 1, 0}, {5.5f, 1, 0}},
                          {{0, 5.6f, 0}, {0, -5.5f, 0}}, {{5.5f, -5.5f, 0}, {5.5f, -5.5f, 0}}};
    for (const auto& c : cases) {
        // At rest, so any change of position comes from the wrap alone.
        player->speed = {};
        player->object().SetPosition(c.from);
        world.Step(kFrame);
        engine::Vec3 p = player->object().position();
        EXPECT_NEAR(p.x, c.to.x, 1e-5f) << c.from.x << "," << c.from.y << " -> " << p.x << "," << p.y;
        EXPECT_NEAR(p.y, c.to.y, 1e-5f) << c.from.x << "," << c.from.y << " -> " << p.x << "," << p.y;
    }
}

TEST_F(PlayerFlightTest, GlowsFadeInATenthOfASecond) {
    auto& glow = world.CreateObject("Glow Main Gun", &player->object());
    auto& glowRenderer = glow.Add<engine::SpriteRenderer>();
    glowRenderer.sprite = sprite.get();
    // Children are found at creation: make a fresh ship with the glow.
    engine::SceneObject* copy = world.Copy(player->object());
    auto* renderer = copy->Find("Glow Main Gun")->Get<engine::SpriteRenderer>();
    EXPECT_FALSE(renderer->enabled()) << "hidden at creation";
    renderer->SetEnabled(true);
    renderer->color.a = 1;
    // Takes the first ship out of play and leaves the copy, whose glow is the one measured.
    player->object().SetActivated(false);
    int lit = 0;
    // Each frame takes 10/60, a sixth, off the alpha: five frames leave 5/6 down to 1/6 and the
    // sixth reaches 0. The loop runs on to ten frames to show that the alpha stops at 0 instead of
    // going negative.
    for (int i = 0; i < 10; ++i) {
        world.Step(kFrame);
        if (renderer->enabled()) ++lit;
    }
    EXPECT_EQ(lit, 5) << "alpha 1 loses 10 per second: lit for five frames, dark from the sixth";
    EXPECT_EQ(renderer->color.a, 0);
}

TEST_F(PlayerFlightTest, ExhaustPuffsAlternateSides) {
    auto& puffTemplate = world.CreateObject("Puff");
    puffTemplate.SetActivated(false);
    puffTemplate.Add<engine::SpriteRenderer>().sprite = sprite.get();
    puffTemplate.Add<Kite::Particle2D>();
    // The puff template and pool size are set before the world's first step, so they are in place
    // when the ship begins to run.
    player->engine.pooledObject = &puffTemplate;
    player->engine.initialize = 4;
    SkipIntro();
    // Facing +x turns left and right of the ship into above and below, so the sign of the height
    // difference tells the side. Thrust moves the ship along x and leaves that difference alone.
    player->object().SetRelativeAngles({0, 0, 0});
    Script("1 key-down Up\n3 key-up Up\n");
    // The key is held for both frames and each releases one puff.
    Steps(2);
    int active = 0;
    float sides[2] = {0, 0};
    world.ForEachObject([&](engine::SceneObject& o) {
        if (o.name() == "Puff(Clone)" && o.activated() && active < 2) {
            // Puffs are stored in the order the world visits them, so the first entry has to be
            // the first puff released. Its height is 0.38 x sin 220, about -0.24, and the second's
            // is +0.24.
            sides[active++] = o.position().y - player->object().position().y;
            EXPECT_TRUE(o.survivesLoads());
        }
    });
    ASSERT_EQ(active, 2);
    // 0.38 units out at 220 and then 140 degrees from the facing (+x): below, then above.
    EXPECT_LT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
}

class ControlsTest : public PlayerFlightTest {
protected:
    // Adds to the flying ship the parts a player touches: a nuke counter, a joystick knob and two
    // buttons on one canvas. The joystick's ring, the nuke button's picture and the button group
    // are left unset, and tests that need them link their own.
    ControlsTest() {
        auto& canvas = world.CreateObject("Canvas");
        auto& controls = canvas.Add<PlayerControls>();
        auto& counter = world.CreateObject("Counter", &canvas);
        counter.Add<engine::InterfaceText>();
        controls.nukes = counter.Get<engine::InterfaceText>();
        auto& knob = world.CreateObject("Knob", &canvas);
        knob.Add<engine::Image>();
        joystick = &knob.Add<Joystick>();
        nukeButton = &MakeButton<Nuke>(canvas, "Nuke", {900, 100});
        MakeButton<Pause>(canvas, "Pause", {900, 900});
    }
    template <class T>
    T& MakeButton(engine::SceneObject& canvas, const char* name, engine::Vec2 at) {
        auto& o = world.CreateObject(name, &canvas);
        // The rectangle is sized before the button component is added, and the position is its
        // centre in screen pixels.
        auto& rect = engine::InterfaceRect::Of(o);
        rect.SetSize({100, 100});
        o.SetPosition({at.x, at.y, 0});
        return o.Add<T>();
    }
    Joystick* joystick = nullptr;
    Nuke* nukeButton = nullptr;
};

TEST_F(ControlsTest, JoystickClampsToItsRangeAndTurnsTheShip) {
    SkipIntro();
    // The finger moves 100 pixels but the stick's reach is 32, so the knob stops at 300 + 32 =
    // 332.
    Script("1 pointer-down 300 300\n2 pointer-move 400 300\n4 pointer-up 400 300\n");
    Steps(2);
    EXPECT_EQ(joystick->direction, (engine::Vec2{32, 0}));
    EXPECT_NEAR(joystick->object().position().x, 332, 1e-3f);
    // Measured over the third frame, with the finger still down. A full push turns 250 degrees a
    // second, so one frame takes about 4.17 degrees off the angle. The finger lifts on the fourth
    // frame, which must bring the direction back to zero.
    float before = player->object().angle();
    world.Step(kFrame);
    float turned = player->object().angle() - before;
    EXPECT_NEAR(turned, -250 * static_cast<float>(kFrame) + (turned < -180 ? 360 : 0), 1e-2f) << "full push right";
    world.Step(kFrame);
    EXPECT_EQ(joystick->direction, (engine::Vec2{}));
}

TEST_F(ControlsTest, TheBaseRingStaysWhereTheTouchBeganWhileTheKnobFollows) {
    SkipIntro();
    auto& ring = world.CreateObject("Ring", &PlayerControls::instance(world)->object());
    joystick->baseRing = &ring.Add<engine::Image>();
    Script("1 pointer-down 300 300\n2 pointer-move 400 300\n4 pointer-up 400 300\n");
    Steps(2);
    EXPECT_TRUE(joystick->baseRing->enabled());
    EXPECT_TRUE(joystick->image->enabled());
    EXPECT_NEAR(ring.position().x, 300, 1e-3f);
    EXPECT_NEAR(ring.position().y, 300, 1e-3f);
    EXPECT_NEAR(joystick->object().position().x, 332, 1e-3f) << "the knob at the rim";
    Steps(2);
    EXPECT_FALSE(joystick->baseRing->enabled()) << "hidden with the knob once the finger lifts";
    EXPECT_FALSE(joystick->image->enabled());
}

TEST_F(ControlsTest, TheNukeButtonDimsWhileTheStockIsEmpty) {
    auto& button = nukeButton->object().Add<engine::Image>();
    PlayerControls::instance(world)->nukeButton = &button;
    // Empty and filled stocks alternate, so the button must brighten again as well as dim, and a
    // single nuke is already enough for full brightness.
    const std::pair<int, float> cases[] = {{0, 0.45f}, {2, 1}, {0, 0.45f}, {1, 1}};
    for (auto [stock, alpha] : cases) {
        PlayerControls::instance(world)->ShowNukeStock(stock);
        EXPECT_FLOAT_EQ(button.color.a, alpha) << "stock " << stock;
        EXPECT_EQ(button.color.r < 1, stock == 0) << "stock " << stock;
    }
    PlayerControls::instance(world)->ShowNukeStock(1);
    // Storing a new stock has to refresh the button too, without a separate call to show it.
    PlayerControls::instance(world)->StoreNukeStock(0);
    EXPECT_FLOAT_EQ(button.color.a, 0.45f) << "the last nuke spent";
}

TEST_F(ControlsTest, HalfRangeIsTheDeadZone) {
    SkipIntro();
    // Both axes stand at exactly 16, half of 32, and neither turns nor thrusts. The push itself is
    // about 22.6 pixels long, more than half the range, so the limit applies to each axis on its
    // own. It is also under 32, so nothing is clamped.
    Script("1 pointer-down 300 300\n2 pointer-move 316 316\n");
    Steps(3);
    EXPECT_EQ(joystick->direction, (engine::Vec2{16, 16}));
    EXPECT_NEAR(player->object().angle(), 90, 1e-3f);
    EXPECT_EQ(player->speed, (engine::Vec3{}));
}

TEST_F(ControlsTest, ATouchStartingOnTheNukeButtonLeavesTheJoystickIdle) {
    SkipIntro();
    Script("1 pointer-down 900 100\n2 pointer-move 500 500\n");
    // The button is told of the press directly, before any frame runs. The finger then slides off
    // to the middle of the screen, and the joystick must still not take it up.
    nukeButton->PointerDown();
    Steps(3);
    EXPECT_EQ(joystick->direction, (engine::Vec2{}));
}

TEST_F(ControlsTest, NukeRequestsAreConsumedOnce) {
    SkipIntro();
    PlayerControls::instance(world)->ShowNukeStock(0);
    // A request made with no stock is dropped rather than kept until there is one, and it writes
    // nothing to the preferences.
    PlayerControls::nuke(world) = true;
    world.Step(kFrame);
    EXPECT_FALSE(PlayerControls::nuke(world));
    EXPECT_FALSE(world.preferences().Has("nukes5")) << "nothing fired at 0";
    PlayerControls::instance(world)->ShowNukeStock(3);
    Script("1 key-down Space\n");
    PlayerControls::nuke(world) = true;  // the on-screen button in the same frame: still one request
    world.Step(kFrame);
    // One nuke is taken from 3 although the key and the button both asked.
    EXPECT_EQ(world.preferences().Integer("nukes5", -1), 2);
    EXPECT_EQ(PlayerControls::instance(world)->nukes->text, "2");
}

TEST_F(ControlsTest, ResetHidesTheButtonsAndShowsTheStoredStock) {
    auto& buttons = world.CreateObject("Buttons");
    PlayerControls::instance(world)->controlButtons = &buttons;
    // Stored before the reset, which is when the stock is read and shown.
    world.preferences().SetInteger("nukes5", 4);
    player->Reset();
    EXPECT_FALSE(buttons.activated());
    EXPECT_EQ(PlayerControls::instance(world)->nukes->text, "4");
    EXPECT_TRUE(PlayerControls::instance(world)->object().activated());
}

TEST_F(ControlsTest, ButtonEdgesCountAtTheMinimumOnly) {
    // The nuke button spans 850..950 × 50..150 in screen pixels.
    const std::pair<engine::Vec2, bool> cases[] = {
        {{850, 50}, true}, {{949.9f, 149.9f}, true}, {{950, 100}, false}, {{900, 150}, false}, {{849.9f, 100}, false}};
    for (auto& [at, over] : cases) {
        Script("1 pointer-move " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n");
        world.Step(kFrame);
        EXPECT_EQ(nukeButton->Over(), over) << at.x << "," << at.y;
    }
}

}  // namespace
