// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <set>

#include "effects/emitter_2d.h"
#include "effects/emitter_2d_test.h"
#include "effects/particle_2d.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"
#include "tests/support/solid_sprite.h"

namespace {

using Kite::Emitter2D;
using Kite::Particle2D;

class EmitterBurstTest : public ::testing::Test {
protected:
    EmitterBurstTest() {
        sprite = testing_support::SolidSprite("dot", 10, 10);
        spark = &world.CreateObject("Spark");
        spark->Add<engine::SpriteRenderer>().sprite = sprite.get();
        spark->SetActivated(false);
    }
    Emitter2D& Make(const std::string& id = "") {
        auto& e = world.CreateObject("Emitter").Add<Emitter2D>();
        e.pooledObject = spark;
        e.id = id;
        return e;
    }
    // The template is called Spark and its copies Spark(Clone), so matching the name leaves the
    // template out. The result keeps the order in which the world visits its objects, and some
    // tests index into it.
    std::vector<engine::SceneObject*> Copies(bool activeOnly) const {
        std::vector<engine::SceneObject*> out;
        world.ForEachObject([&](engine::SceneObject& o) {
            if (o.name() == "Spark(Clone)" && (!activeOnly || o.activeInScene())) out.push_back(&o);
        });
        return out;
    }
    size_t Live() const { return Copies(true).size(); }
    // Copies() hands back a separate vector, so objects are switched off only after the walk over
    // the world has finished.
    void Recall() {
        for (auto* o : Copies(true)) o->SetActivated(false);
    }

    engine::World world;
    // The fixture owns the sprite; renderers hold only the raw pointer taken from it.
    std::unique_ptr<engine::Sprite> sprite;
    engine::SceneObject* spark = nullptr;
};

TEST_F(EmitterBurstTest, WellFormedRangeStrings) {
    Emitter2D& e = Make();
    std::set<int> degrees;
    // 5000 draws over 359 values give each about 14 chances, so an even draw practically never
    // misses one and the exact count below is dependable.
    for (int i = 0; i < 5000; ++i) degrees.insert(e._RandomInt("0,359", 0));
    EXPECT_EQ(*degrees.begin(), 0);
    EXPECT_EQ(*degrees.rbegin(), 358) << "the upper end of a whole-number range is never drawn";
    EXPECT_EQ(degrees.size(), 359u);

    struct Single {
        const char* text;
        int whole;
        float real;
    };
    // "5,5" has to give 5 even though the upper end of a whole-number range is normally left out.
    // "2.5" shows the two readers differ: the whole-number one cuts it to 2, the real one keeps
    // 2.5.
    const Single singles[] = {
        {"8", 8, 8}, {" 12 ", 12, 12}, {"-3", -3, -3}, {"5,5", 5, 5}, {"", 77, 77}, {"   ", 77, 77}, {"2.5", 2, 2.5f},
    };
    for (const auto& c : singles) {
        EXPECT_EQ(e._RandomInt(c.text, 77), c.whole) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(e._RandomFloat(c.text, 77), c.real) << '"' << c.text << '"';
    }

    // Both start on the wrong side of the range, so the first draw replaces them.
    float low = 10, high = -10;
    bool fractional = false;
    for (int i = 0; i < 2000; ++i) {
        float v = e._RandomFloat("0.5, 1.5", 0);
        low = std::min(low, v), high = std::max(high, v);
        fractional |= v != std::floor(v);
    }
    EXPECT_GE(low, 0.5f);
    EXPECT_LE(high, 1.5f);
    // The outer 0.05 at each end is a twentieth of the range, so 2000 even draws are practically
    // certain to land in both.
    EXPECT_LT(low, 0.55f);
    EXPECT_GT(high, 1.45f);
    EXPECT_TRUE(fractional);
    for (int i = 0; i < 200; ++i) {
        int v = e._RandomInt("3,5,99", 0);
        EXPECT_TRUE(v == 3 || v == 4) << "parts after the second are ignored: " << v;
    }
    // The pair is one range drawn once and used for both axes, not an x of 0.2 and a y of 3.
    engine::Vec2 square = e._Vec2Parse("0.2,3");
    EXPECT_EQ(square.x, square.y);
}

TEST_F(EmitterBurstTest, MalformedRangeStringsReadSoundly) {
    Emitter2D& e = Make();
    struct Case {
        const char* text;
        int lowest, highest;  // whole-number draws seen, fallback 7
    };
    // A missing side leaves the other number in force ("5," is 5), while an unreadable side spoils
    // the whole text ("3,x" gives the fallback 7). A reversed range is put in order first: "9,3"
    // acts as "3,9", so whole draws run from 3 to 8.
    const Case cases[] = {
        {"abc", 7, 7},   {"5,", 5, 5},    {",5", 5, 5},  {"x,3", 7, 7}, {"3,x", 7, 7},  {"nan", 7, 7},
        {"9,3", 3, 8},   {"1.7", 1, 1},   {",", 7, 7},   {"4 4", 7, 7}, {"1e99", 7, 7}, {"+2", 2, 2},
    };
    for (const auto& c : cases) {
        // At most six values are possible per case, so 300 draws reach both ends with near
        // certainty.
        int low = 1000, high = -1000;
        for (int i = 0; i < 300; ++i) {
            int v = e._RandomInt(c.text, 7);
            low = std::min(low, v), high = std::max(high, v);
        }
        EXPECT_EQ(low, c.lowest) << '"' << c.text << '"';
        EXPECT_EQ(high, c.highest) << '"' << c.text << '"';
    }
    for (int i = 0; i < 100; ++i) {
        float v = e._RandomFloat("9,3", 0);
        EXPECT_TRUE(v >= 3 && v <= 9) << v;
    }
    EXPECT_FLOAT_EQ(e._RandomFloat("word", 1), 1);
    EXPECT_FLOAT_EQ(e._RandomFloat("1e99", 1), 1) << "beyond a float: read as blank";
}

TEST(Emitter2DDataTest, MalformedAuthoredStringsAreLoggedByObjectAndStillBurst) {
    testing_support::TempAssets assets;
    assets.Scene("bad", R"({"objects": [
        {"name": "Spark", "active": false, "components": [{"type": "SpriteRenderer"}]},
        {"name": "Boom", "components": [{"type": "Emitter2D", "pooledObject": "/Spark", "particles": "4,",
            "angle": "ninety", "gravity": "0.5,2", "ttl": "1,0.5", "velocity": "2"}]}]})");
    // The capture starts before the world is built and the scene loaded, since the messages are
    // expected from loading, before any burst is played.
    testing_support::LogCapture log;
    engine::World world(assets.Settings());
    world.LoadSceneNow("bad");
    EXPECT_TRUE(log.Contains("/Boom: particles \"4,\""));
    EXPECT_TRUE(log.Contains("/Boom: angle \"ninety\""));
    EXPECT_TRUE(log.Contains("giving 0"));
    // A range is not accepted for gravity: it is reported, and the particles below all carry the
    // first number, 0.5.
    EXPECT_TRUE(log.Contains("/Boom: gravity \"0.5,2\""));
    EXPECT_FALSE(log.Contains("ttl")) << "a reversed real range is well defined";
    Emitter2D::Play(world, "", {1, 2, 0}, 1, 0);
    int live = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        auto* p = o.Get<Particle2D>();
        // The authored Spark has only a SpriteRenderer, so particles are recognised by their
        // Particle2D; the activity check drops the pool's idle copies.
        if (!p || !o.activeInScene()) return;
        ++live;
        EXPECT_FLOAT_EQ(p->gravity, 0.5f);
        EXPECT_NEAR(p->speed.x, 2, 1e-5f) << "a broken angle reads as 0 degrees";
        EXPECT_TRUE(p->ttl >= 0.5f && p->ttl <= 1);
    });
    EXPECT_EQ(live, 4);
}

// "5,10" draws whole numbers from 5 to 9. No step runs between Play and the count, so no particle
// can end early, and Recall() empties the field so that each count belongs to one burst.
TEST_F(EmitterBurstTest, ParticleCountIsDrawnPerBurst) {
    Emitter2D& e = Make();
    e.particles = "5,10";
    e.autoGrow = true;
    std::set<size_t> counts;
    for (int i = 0; i < 300; ++i) {
        e.Play({0, 0, 0}, 1, 0);
        counts.insert(Live());
        Recall();
    }
    EXPECT_EQ(*counts.begin(), 5u);
    EXPECT_EQ(*counts.rbegin(), 9u);
}

TEST_F(EmitterBurstTest, RegistryPlaysEveryEmitterOfTheIdOnly) {
    Emitter2D& first = Make();
    Emitter2D& second = Make();
    Emitter2D& other = Make("Sparks");
    for (Emitter2D* e : {&first, &second, &other}) e->particles = "3";
    ASSERT_EQ(Emitter2D::_emitters(world).size(), 3u);
    EXPECT_EQ(Emitter2D::Find(world, ""), &first);
    // The index runs over all emitters of the world in creation order, not over those sharing an
    // id, so the third emitter made has index 2.
    EXPECT_EQ(Emitter2D::FindIndex(world, "Sparks"), 2);
    EXPECT_EQ(Emitter2D::FindIndex(world, "nothing"), -1);
    EXPECT_EQ(Emitter2D::Find(world, "nothing"), nullptr);

    Emitter2D::Play(world, "nothing", {0, 0, 0}, 1, 0);
    EXPECT_TRUE(Copies(false).empty()) << "an unknown id makes not even the pools";
    Emitter2D::Play(world, "", {0, 0, 0}, 1, 0);
    EXPECT_EQ(Live(), 6u) << "both emitters of the empty id burst";
    // Pools are filled on the first burst, not on creation: two emitters with 16 copies each make
    // 32, of which 3 + 3 are live.
    EXPECT_EQ(Copies(false).size(), 32u) << "each made its 16 copies; the other emitter none";

    world.Destroy(&second.object());
    world.Step(1.0 / 60);
    // One step after the destroy call the emitter has left the registry, and the others keep their
    // order.
    EXPECT_EQ(Emitter2D::_emitters(world).items(), (std::vector<Emitter2D*>{&first, &other}));
}

TEST_F(EmitterBurstTest, PoolReusesFreeCopiesAndGrowsOnlyWhenAllowed) {
    Emitter2D& e = Make();
    // This life is shorter than one frame of 1/60 s (about 0.0167), so the copies free themselves
    // within the few steps taken below. The particle count stays at its default, which is 8 per
    // burst here.
    e.ttl = "0.01";
    e.Play({0, 0, 0}, 1, 0);
    e.Play({0, 0, 0}, 1, 0);
    EXPECT_EQ(Live(), 16u);
    e.Play({0, 0, 0}, 1, 0);
    EXPECT_EQ(Live(), 16u) << "all 16 busy: the burst is cut short";
    EXPECT_EQ(Copies(false).size(), 16u);

    // Lifetimes run out, the copies go back, and the next burst takes the earliest ones.
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_EQ(Live(), 0u);
    e.Play({0, 0, 0}, 1, 0);
    auto all = Copies(false);
    ASSERT_EQ(all.size(), 16u);
    // The free copy nearest the front is taken first, so 8 particles occupy exactly indices 0 to
    // 7.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->activeInScene(), i < 8) << i;

    // Eight are still live. The next burst uses the 8 idle copies, and the one after finds none
    // and adds 8, which makes 24.
    e.autoGrow = true;
    e.Play({0, 0, 0}, 1, 0);
    e.Play({0, 0, 0}, 1, 0);
    EXPECT_EQ(Live(), 24u);
    EXPECT_EQ(Copies(false).size(), 24u) << "one new copy per missing particle";
}

TEST_F(EmitterBurstTest, BurstScalesBySizeExceptDriftAndGravity) {
    Emitter2D& e = Make();
    e.particles = "1";
    e.angle = "90";
    e.velocity = "3";
    e.startScale = "0.5";
    e.targetScale = "2";
    e.constant = {1, 0};
    e.gravity = "0.25";
    e.drawOrder = "4";
    e.delay = "2";
    // Size is 2 and base draw order 10. Scales become 0.5 × 2 = 1 and 2 × 2 = 4, speed 3 × 2 = 6
    // straight up at 90 degrees, and draw order 10 + 4 = 14, while the constant drift and gravity
    // keep their values.
    e.Play({1, 1, 0}, 2, 10);
    auto copies = Copies(true);
    ASSERT_EQ(copies.size(), 1u);
    auto* p = copies[0]->Get<Particle2D>();
    auto* r = copies[0]->Get<engine::SpriteRenderer>();
    EXPECT_EQ(p->startScale, engine::Vec3(1, 1, 0));
    EXPECT_EQ(p->targetScale, engine::Vec3(4, 4, 0));
    EXPECT_NEAR(p->speed.x, 0, 1e-5f);
    EXPECT_NEAR(p->speed.y, 6, 1e-5f);
    EXPECT_EQ(p->constant, engine::Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(p->gravity, 0.25f);
    EXPECT_FLOAT_EQ(p->accelaration, 0) << "\"0\" is no factor";
    EXPECT_EQ(r->drawOrder, 14);
    EXPECT_FLOAT_EQ(p->delay, 2);
    EXPECT_TRUE(p->doNotDestroyButDeactivate);
    EXPECT_FALSE(r->enabled()) << "hidden until its delay is over";
    EXPECT_NEAR(copies[0]->angle(), 90, 1e-3f) << "the sprite points along its travel";
    EXPECT_EQ(copies[0]->position(), engine::Vec3(1, 1, 0));

    // A zero component means that axis is not fixed. The fixed x replaces both start and target
    // scale, 0.5 × 2 = 1, so x no longer grows to 4.
    e.fixedScale = {0.5f, 0};
    e.accelaration = "";
    e.ttl = " ";
    e.Play({0, 0, 0}, 2, 0);
    // No step has run, so the first particle is still live at index 0 and the new one follows it.
    p = Copies(true)[1]->Get<Particle2D>();
    EXPECT_EQ(p->startScale, engine::Vec3(1, 1, 0)) << "x fixed at 0.5 × size, y from the string";
    EXPECT_EQ(p->targetScale, engine::Vec3(1, 4, 0));
    EXPECT_FLOAT_EQ(p->accelaration, 1) << "a blank factor is 1";
    EXPECT_FLOAT_EQ(p->ttl, 3000) << "a blank lifetime is 3000 seconds";
}

TEST_F(EmitterBurstTest, RandomColourRangeKeepsEachEndsAlpha) {
    Emitter2D& e = Make();
    e.randomColorRange = true;
    e.startColor = {1, 0, 0, 1};
    e.targetColor = {1, 1, 0, 0};
    e.Play({0, 0, 0}, 1, 0);
    std::set<float> greens;
    for (auto* o : Copies(true)) {
        auto* p = o->Get<Particle2D>();
        // Red and blue are equal at both ends of the range, so only green can vary; alpha is not
        // drawn, and each end keeps its own.
        for (engine::Color c : {p->startColor, p->targetColor}) {
            EXPECT_FLOAT_EQ(c.r, 1);
            EXPECT_TRUE(c.g >= 0 && c.g <= 1);
            EXPECT_FLOAT_EQ(c.b, 0);
            greens.insert(c.g);
        }
        EXPECT_FLOAT_EQ(p->startColor.a, 1);
        EXPECT_FLOAT_EQ(p->targetColor.a, 0);
    }
    // The burst has 8 particles. One shared draw per particle could give at most 8 different
    // greens, so more than 8 proves that start and target are drawn separately.
    EXPECT_GT(greens.size(), 8u) << "start and target are separate draws per particle";
}

TEST_F(EmitterBurstTest, TestComponentBurstsOnPointerPress) {
    Make("Test Burst").particles = "2";
    auto& tester = world.CreateObject("Tester").Add<Kite::Emitter2DTest>();
    tester.id = "Test Burst";
    tester.position = {3, 0, 0};
    // The leading number is the step in which the event arrives: nothing in the first step, the
    // press in the second. The release in step 4 is never reached, so the button is still held in
    // the third.
    world.SetInputSource(engine::ScriptedInput::FromText("2 pointer-down 10 10\n4 pointer-up 10 10\n"));
    world.Step(1.0 / 60);
    EXPECT_EQ(Live(), 0u);
    world.Step(1.0 / 60);
    EXPECT_EQ(Live(), 2u);
    world.Step(1.0 / 60);
    EXPECT_EQ(Live(), 2u) << "a held button does not burst again";
}

}  // namespace
