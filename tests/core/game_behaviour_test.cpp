// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/game_behaviour.h"
#include "core/game_sprite.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"
#include "tests/support/solid_sprite.h"

namespace {

using Kite::GameBehaviour;

// Records what reaches it.
class Target : public GameBehaviour {
public:
    std::vector<std::string> hits;
    // A value that no object has, so that a kill without an opponent, which stores null, differs
    // from no kill at all. It is only ever compared and must not be followed.
    GameBehaviour* killer = reinterpret_cast<GameBehaviour*>(1);
    int kills = 0;
    void OnCollision(GameBehaviour*, const std::string& id) override { hits.push_back(id); }
    // Counted rather than flagged, so a kill reported twice for one hit would show up.
    void OnKilled(GameBehaviour* opponent) override {
        ++kills;
        killer = opponent;
    }
};

// Provides a camera at the origin and square targets of one unit, so overlaps can be worked out
// from the positions alone. Collision passes go by what the last frame showed, and for that reason
// the tests call Step before them.
class GameBehaviourTest : public ::testing::Test {
protected:
    GameBehaviourTest() : render(world) {
        world.CreateObject("Camera").Add<engine::Camera>();
        square = testing_support::SolidSprite("square", 100, 100);  // 1 × 1 unit
    }
    // The defaults make a visible target that dies from any damage; without a renderer it can
    // never count as seen.
    Target& Make(engine::Vec3 at, int integrity = 1, bool withRenderer = true) {
        auto& o = world.CreateObject("T");
        o.SetPosition(at);
        if (withRenderer) o.Add<engine::SpriteRenderer>().sprite = square.get();
        auto& t = o.Add<Target>();
        t.collisionData.structuralIntegrity = integrity;
        return t;
    }
    void Step() { world.Step(1.0 / 60); }

    engine::World world;
    engine::RenderSystem render;
    // Renderers only point to the sprite, so the fixture owns it for all of them.
    std::unique_ptr<engine::Sprite> square;
    // Must stand before materials, whose initializer takes its root folder.
    testing_support::TempAssets none;
    engine::Assets materials{{none.root()}};
};

TEST(BoxColliderTest, StrictEdgesCentringAndScale) {
    // Both boxes measure 1 × 1 at y 0 and the first stays at x 0, so the horizontal distance alone
    // decides each case.
    struct Case {
        float x2;
        bool centre;
        float scale2;
        bool overlap;
    };
    // Centred boxes reach half a width each, 0.5 + 0.5 = 1, and the comparison is strict: 0.99
    // overlaps, 1 does not. Without centring the second box at 0.5 covers 0.5 to 1.5 and cuts into
    // 0 to 1.
    const Case cases[] = {
        {0.99f, true, 1, true},  {1.0f, true, 1, false},  // centred 1 × 1 boxes
        {1.0f, false, 1, false}, {0.5f, false, 1, true},  // lower-left corners: touching edges do not collide
        {0.74f, true, 0.5f, true}, {0.75f, true, 0.5f, false},  // half the second box: reach 0.5 + 0.25
        {0.0f, true, 0.2f, true},  // a box fully inside another
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameBehaviour::_BoxCollider(0, 0, 1, 1, c.x2, 0, 1, 1, c.centre, 1, c.scale2), c.overlap)
            << c.x2 << " centre " << c.centre << " scale " << c.scale2;
}

TEST_F(GameBehaviourTest, CollisionPassReportsVisibleOverlapsOnly) {
    auto& tester = Make({0, 0, 0});
    auto& near = Make({0.5f, 0, 0});
    auto& far = Make({3, 0, 0});
    auto& hidden = Make({0.2f, 0, 0});
    hidden.object().SetActivated(false);
    auto& offscreen = Make({30, 0, 0});
    auto& bare = Make({0.1f, 0, 0}, 1, false);
    // A frame has to be drawn first, because until then nothing has been seen and no overlap would
    // be reported.
    Step();
    // tester is in its own list and must skip itself. Of the others only near is left: far does
    // not touch it, hidden is inactive, offscreen is out of view and bare has no renderer.
    std::vector<GameBehaviour*> list{&tester, &near, &far, &hidden, &offscreen, &bare};
    tester.UpdateCollisions(list, "Asteroids");
    EXPECT_EQ(tester.hits, (std::vector<std::string>{"Asteroids"}));
    offscreen.object().SetPosition({0, 0, 0});
    tester.UpdateCollisions(list, "Asteroids");
    // The hits were not cleared, so 2 means one from each pass, both from near.
    EXPECT_EQ(tester.hits.size(), 2u) << "visibility is last frame's: the moved one is still unseen";
    Step();
    tester.hits.clear();
    tester.UpdateCollisions(list, "Asteroids");
    // Cleared before this pass, so these two are near and the object that was moved in.
    EXPECT_EQ(tester.hits.size(), 2u);
}

TEST_F(GameBehaviourTest, DamageExchangeTable) {
    struct Case {
        int self, opponent;
        bool selfInvincible, opponentInvincible;
        int selfAfter, opponentAfter, selfKills, opponentKills;
    };
    // Each side loses what the other had before the hit, but never falls below 0: 30 against 50
    // leaves 0 and 50 - 30 = 20. An invincible side keeps its value and still deals damage, so 30
    // takes 50 down to 20 in the fifth row.
    const Case cases[] = {
        {30, 50, false, false, 0, 20, 1, 0},
        {50, 30, false, false, 20, 0, 0, 1},
        {10, 10, false, false, 0, 0, 1, 1},
        {30, 50, false, true, 0, 50, 1, 0},
        {30, 50, true, false, 30, 20, 0, 0},
        {0, 5, true, false, 0, 5, 1, 0},  // killed by value even while invincible
    };
    // Every row gets new objects, so scores and kills begin at 0 each time.
    for (const auto& c : cases) {
        auto& self = Make({0, 0, 0}, c.self);
        auto& other = Make({0, 0, 0}, c.opponent);
        auto& collector = Make({5, 5, 0});
        self.collisionData.invincible = c.selfInvincible;
        other.collisionData.invincible = c.opponentInvincible;
        // Different amounts, so that a score tells whose points were paid out.
        self.collisionData.points = 7;
        other.collisionData.points = 11;
        // The collector gets the opponent's points when the opponent dies, while the opponent
        // itself earns self's points. When 10 meets 10 both happen at once: the opponent ends with
        // 7 and the collector with 11.
        self.UpdateScoreSystem(&other, &collector);
        EXPECT_EQ(self.collisionData.structuralIntegrity, c.selfAfter) << c.self << " vs " << c.opponent;
        EXPECT_EQ(other.collisionData.structuralIntegrity, c.opponentAfter) << c.self << " vs " << c.opponent;
        EXPECT_EQ(self.kills, c.selfKills);
        EXPECT_EQ(other.kills, c.opponentKills);
        EXPECT_EQ(other.collisionData.score, c.selfKills ? 7 : 0) << "the opponent's own score gets self's points";
        EXPECT_EQ(collector.collisionData.score, c.opponentKills ? 11 : 0);
        if (c.selfKills) {
            EXPECT_EQ(self.killer, &other);
        }
        if (c.opponentKills) {
            EXPECT_EQ(other.killer, &self);
        }
    }
}

TEST_F(GameBehaviourTest, OneFlashPerFrameEndingAtTheNextPass) {
    auto& tester = Make({0, 0, 0}, 1);
    // 100 is enough to survive both hits, so the material changes come from the flash and not from
    // a kill.
    auto& victim = Make({0.3f, 0, 0}, 100);
    victim.collisionData.ghostMaterial = materials.Get<engine::Material>("flash");
    const engine::Material* normal = materials.Get<engine::Material>("normal");
    victim.GetRenderer()->material = normal;
    Step();
    tester.UpdateScoreSystem(&victim, nullptr);
    EXPECT_EQ(victim.GetRenderer()->material, victim.collisionData.ghostMaterial);
    // Put back by hand, so that a second flash in this frame would be noticed.
    victim.GetRenderer()->material = normal;
    tester.UpdateScoreSystem(&victim, nullptr);
    EXPECT_EQ(victim.GetRenderer()->material, normal) << "a second hit in the same frame starts no flash";
    // Brings the flash back by hand, so that the next pass has something it could end too early.
    victim.GetRenderer()->material = victim.collisionData.ghostMaterial;
    std::vector<GameBehaviour*> list{&victim};
    tester.UpdateCollisions(list, "x");
    EXPECT_EQ(victim.GetRenderer()->material, victim.collisionData.ghostMaterial) << "still the same frame";
    // The new frame makes the difference: the same pass that just left the flash alone now
    // restores the material.
    Step();
    tester.UpdateCollisions(list, "x");
    EXPECT_EQ(victim.GetRenderer()->material, normal);
}

TEST_F(GameBehaviourTest, ClosestWithToughestFirst) {
    auto& searcher = Make({0, 0, 0});
    auto& a = Make({5, 0, 0}, 1);
    auto& b = Make({0, 3, 0}, 2);
    auto& c = Make({-4, 0, 0}, 5);
    Step();
    std::vector<GameBehaviour*> list{&a, &b, &c};
    // The distances are 5, 3 and 4 and the strengths 1, 2 and 5. b replaces a because it is both
    // nearer and tougher, and c is farther away than b, so the flag changes nothing with this
    // order.
    EXPECT_EQ(searcher.GetClosest(list, nullptr, true), &b);
    EXPECT_EQ(searcher.GetClosest(list, nullptr, false), &b);
    std::vector<GameBehaviour*> toughFirst{&c, &b};
    // The result depends on the order of the list: with c first, b is nearer, but its 2 is less
    // than 5.
    EXPECT_EQ(searcher.GetClosest(toughFirst, nullptr, true), &c) << "a nearer but weaker member does not displace it";
    EXPECT_EQ(searcher.GetClosest(toughFirst, nullptr, false), &b);
    std::vector<GameBehaviour*> empty;
    EXPECT_EQ(searcher.GetClosest(empty, &c, false), &c) << "an empty list passes the target on";
    searcher.object().SetActivated(false);
    // An inactive searcher gets null, even though a target was passed in.
    EXPECT_EQ(searcher.GetClosest(list, &c, false), nullptr);
}

TEST_F(GameBehaviourTest, SpritesAreDetectableOnlyWithinEightUnitsOfTheShip) {
    auto& near = world.CreateObject("Near").Add<Kite::GameSprite>();
    // Exactly at the limit, which still counts as within reach.
    near.object().SetPosition({8, 0, 0});
    auto& far = world.CreateObject("Far").Add<Kite::GameSprite>();
    // Each coordinate is below 8, but the straight distance is sqrt(5.7² + 5.7²), about 8.06, so a
    // check per axis would wrongly accept it.
    far.object().SetPosition({5.7f, 5.7f, 0});
    EXPECT_FALSE(near.Detectable()) << "no ship, nothing to detect from";
    auto& ship = world.CreateObject("Ship").Add<Kite::GameSprite>();
    // The distance is measured from the published ship; merely existing in the world is not
    // enough.
    Kite::GameSprite::ship.Publish(world, &ship);
    EXPECT_TRUE(near.Detectable());
    EXPECT_FALSE(far.Detectable()) << "8.06 units away";
    EXPECT_TRUE(Make({50, 0, 0}).Detectable()) << "other gameplay objects at any distance";
    Kite::GameSprite::ship.Withdraw(world, &ship);
}

TEST_F(GameBehaviourTest, PlacementAroundTheObject) {
    auto& centre = Make({1, 1, 0});
    centre.object().SetRelativeAngles({0, 0, 90});
    auto& satellite = world.CreateObject("S");
    satellite.SetPosition({1, 3, 0});
    // The angle is added to the object's own rotation: 90 - 90 = 0 points along x, so a radius of
    // 0.5 around (1, 1) ends at (1.5, 1). The satellite's old position plays no part.
    centre.SetAroundZ(&satellite, 0.5f, -90);
    EXPECT_NEAR(satellite.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(satellite.position().y, 1, 1e-4f);
    EXPECT_NEAR(GameBehaviour::GetAngleInDegrees(0, 1, 0, 0), 90, 1e-4f);
    // The angle runs from the second point to the first and jumps at the negative x axis: a point
    // just below it gives nearly -180, not 180. The offset of 0.0001 amounts to about 0.006
    // degrees, which is within the tolerance.
    EXPECT_NEAR(GameBehaviour::GetAngleInDegrees(-1, -0.0001f, 0, 0), -180, 0.01f);
}

TEST(CircleLineTest, HitsTheRectangleAroundTheSegment) {
    struct Case {
        float cx, cy;
        bool hit;
    };
    // The circle has radius 1 and the segment runs from x 0 to x 10, so centres hit from x -1 to
    // 11 and up to 1 beside the line: 10.5 is inside, 11.1 is not.
    const Case cases[] = {
        {5, 0.9f, true},    {5, 1.1f, false},  // beside the middle
        {10.5f, 0.5f, true},                   // beyond the end, within the extension
        {11.1f, 0, false},  {-0.9f, 0, true},  // past the extended end; before the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameBehaviour::CircleLine(c.cx, c.cy, 1, 0, 0, 10, 0), c.hit) << c.cx << "," << c.cy;
}

}  // namespace
