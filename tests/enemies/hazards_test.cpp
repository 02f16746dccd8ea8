// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "core/level_state.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/attacker_laser.h"
#include "enemies/missile.h"
#include "enemies/space_mine.h"
#include "engine/math/angle.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::CombatWorld;

// A stand-in ship that notes its loss.
class TargetShip : public Kite::GameSprite {
public:
    // The loss only moves a counter here, so the same ship can stay in place and be hit again in
    // the next case of a loop.
    void OnKilled(Kite::GameBehaviour*) override { ++kills; }
    int kills = 0;
};

// The constructor publishes the ship before a test makes its first hazard, so a hazard's first
// step already has a target. The destructor body runs before the members go, so arena.world still
// exists when the ship is withdrawn.
class HazardsTest : public ::testing::Test {
protected:
    HazardsTest() {
        arena.Pool("Alien Bullets", "Alien Bullet", 20);
        arena.Pool("Score Message", "Score Message", 2);
        ship = &arena.Make<TargetShip>("Ship", {0, 3, 0}, 80);
        Kite::GameSprite::ship.Publish(arena.world, ship);
    }
    ~HazardsTest() override { Kite::GameSprite::ship.Withdraw(arena.world, ship); }
    // Copies a named template instead of building a bare object, so the hazard comes with its
    // authored data. The angle is in degrees. The template must carry a T: the result of Get is
    // dereferenced unchecked.
    template <class T>
    T& Make(const std::string& templateName, engine::Vec3 at, float angle = 0) {
        engine::SceneObject* copy =
            arena.world.Copy(*arena.world.Template(templateName), at, engine::Quat::AboutZ(angle));
        return *copy->Get<T>();
    }
    // Builds a new vector on every call, so a count or an entry describes the world as of the
    // latest step, not the one before it.
    std::vector<AlienBullet*> Shots() { return CombatWorld::InPlay<AlienBullet>(AlienBullet::alienBullets(arena.world)); }
    CombatWorld arena;
    // A plain pointer to a sprite that lives in the arena's world. A test that destroys the ship
    // has to withdraw it and null this, since the destructor still uses it.
    TargetShip* ship = nullptr;
};

// Flies one missile per case at a ship 3 units above it and checks every frame of the flight as
// well as the final heading.
TEST_F(HazardsTest, AMissileTurnsAtItsBoundedRateAndFliesNoseFirst) {
    struct Case {
        float rotationSpeed;
        int frames;
        float angle;  // NaN: facing the ship, reached exactly once it is nearer than a frame's turn
    };
    // The ship starts straight above: 90 degrees to turn.
    const float facing = std::nanf("");
    // At 1000 degrees a second, 5 frames turn 83.3 degrees, just short of the 90 needed. A sixth
    // would make 100, so from there on the missile must have stopped at the ship's bearing and not
    // swung past it. At 90 degrees a second, 30 frames give exactly 45.
    for (Case c : {Case{1000, 5, 1000.0f * 5 / 60}, Case{1000, 6, facing}, Case{1000, 20, facing}, Case{90, 30, 45}}) {
        SCOPED_TRACE(testing::Message() << c.rotationSpeed << " deg/s, " << c.frames << " frames");
        Missile& missile = Make<Missile>("Missile", {0, 0, 0});
        missile.rotationSpeed = c.rotationSpeed;
        missile.speed = 2;
        engine::Vec3 last = missile.object().position();
        for (int i = 0; i < c.frames; ++i) {
            arena.Steps(1);
            // The angle is read after the step and must match the step's direction, so the turn
            // has to come before the move. A missile that moved first would be a frame's turn, up
            // to 16.7 degrees, off its nose.
            engine::Vec3 now = missile.object().position(), step = now - last;
            EXPECT_NEAR(engine::Vec3::Distance(now, last), 2.0f / 60, 1e-4f);
            float heading = missile.object().angle() * engine::kRadiansPerDegree;
            EXPECT_NEAR(step.x, std::cos(heading) * 2 / 60, 1e-4f) << "along its nose";
            last = now;
        }
        engine::Vec3 d = ship->object().position() - missile.object().position();
        float bearing = std::atan2(d.y, d.x) * engine::kDegreesPerRadian;
        // NaN compares equal to nothing, so the marker needs isnan. The 2 degrees leave room for
        // the bearing to shift as the missile moves on after its turn.
        if (std::isnan(c.angle)) { EXPECT_LT(std::abs(missile.object().angle() - bearing), 2.0f); }
        else EXPECT_NEAR(missile.object().angle(), c.angle, 1e-3f);
        arena.world.Destroy(&missile.object());
        arena.Steps(1);
    }
}

// Takes the ship away in the middle of a chase, then checks that the missile stops dead but still
// counts as an alien until DestroyAll removes it.
TEST_F(HazardsTest, AMissileIsAnAlienThatHangsStillOnceItsTargetIsGone) {
    Missile& missile = Make<Missile>("Missile", {-3, 0, 0});
    EXPECT_EQ(Alien::aliens(arena.world).size(), 1u) << "it collides, is nuked and holds the level as an alien";
    arena.Steps(10);
    arena.world.Destroy(&ship->object());
    arena.Steps(1);
    Kite::GameSprite::ship.Withdraw(arena.world, ship);
    // Keeps the fixture's destructor from handing on a pointer to the destroyed ship.
    ship = nullptr;
    engine::Vec3 before = missile.object().position();
    arena.Steps(30);
    EXPECT_EQ(missile.object().position(), before) << "chasing nothing, it hangs";
    Alien::DestroyAll(arena.world);
    arena.Steps(1);
    EXPECT_TRUE(Alien::aliens(arena.world).empty()) << "the nuke takes it";
}

TEST_F(HazardsTest, AShotDownMissileShowsItsPoints) {
    Missile& missile = Make<Missile>("Missile", {-3, 0, 0});
    // Kills it directly, with no killer given, so the points can't depend on what hit it.
    missile.OnKilled(nullptr);
    arena.Steps(1);
    EXPECT_TRUE(Alien::aliens(arena.world).empty());
    // The name is that of a copy taken from the pool set up in the fixture. Exactly one must be
    // showing.
    EXPECT_EQ(arena.ActiveNamed("Score Message(Clone)"), 1);
}

// Follows a mine from arming to shrapnel, with the expected numbers read from the template, so
// retuning the mine's data does not break the test.
TEST_F(HazardsTest, AMineArmsInsideItsDistanceBlastsAtItsLastFrameAndThrowsShrapnelTheNextFrame) {
    // The shipped mine's authored reach, pieces and their speed.
    const SpaceMine* shipped = arena.world.Template("Space Mine")->Get<SpaceMine>();
    ASSERT_TRUE(shipped);
    const float reach = shipped->armedDistance, speed = shipped->shrapnelSpeed;
    const size_t parts = static_cast<size_t>(shipped->shrapnelParts);
    ASSERT_GT(parts, 1u);
    // The limit itself is outside: at exactly the reach the mine stays idle, and 0.01 closer it
    // arms. The idle case has to run first, because the armed one leaves its pieces in play and
    // the check for no shots would then fail.
    for (auto [distance, arms] : {std::pair{reach, false}, {reach - 0.01f, true}}) {
        SpaceMine& mine = Make<SpaceMine>("Space Mine", {0, 3 - distance, 0});
        // The mine destroys itself during the test. The Ref turns false when that happens, whereas
        // the plain reference must not be touched afterwards.
        engine::Ref<SpaceMine> alive = &mine;
        arena.Steps(2);
        EXPECT_EQ(mine.animator->controller()->name(), arms ? "mine_armed" : "mine_idle") << distance;
        if (!arms) {
            arena.world.Destroy(&mine.object());
            arena.Steps(1);
            continue;
        }
        engine::SpriteRenderer* sprite = mine.GetSpriteRenderer();
        // Counts the steps up to the last sprite. If that sprite never shows, the loop ends with
        // frames at 121 and the assertion below it fails, so the test can't hang.
        int frames = 0;
        while (sprite->sprite->name() != "Mine00055" && frames++ < 120) arena.Steps(1);
        ASSERT_LT(frames, 120) << "the arming animation reaches its last frame";
        EXPECT_TRUE(Shots().empty()) << "the blast comes first";
        // One step both throws the pieces and removes the mine. The pieces have not moved yet,
        // which is why their positions are compared with the mine's own place.
        arena.Steps(1);
        ASSERT_EQ(Shots().size(), parts);
        EXPECT_FALSE(alive);
        for (size_t i = 0; i < parts; ++i) {
            AlienBullet& piece = *Shots()[i];
            EXPECT_EQ(piece.collisionData.structuralIntegrity, 15);
            EXPECT_EQ(piece.collisionData.points, 150);
            EXPECT_STREQ(piece.firedBy, "Space Mine") << "the ship's loss names the mine, not an alien";
            // The pieces split the circle evenly in the order they are thrown, starting along +x.
            // With 4 parts the angles would be 0, 90, 180 and 270 degrees.
            float a = 360.0f / static_cast<float>(parts) * static_cast<float>(i) * engine::kRadiansPerDegree;
            EXPECT_NEAR(piece.speed.x, std::cos(a) * speed, 1e-3f) << i;
            EXPECT_NEAR(piece.speed.y, std::sin(a) * speed, 1e-3f) << i;
            EXPECT_NEAR(engine::Vec3::Distance(piece.object().position(), {0, 3 - distance, 0}), 0, 1e-4f)
                << "from where the mine stood";
        }
    }
}

TEST_F(HazardsTest, AThreePartMineThrowsAThirdOfACircleApartAndAnUnarmableOneSaysSoOnce) {
    SpaceMine& mine = Make<SpaceMine>("Space Mine", {0, 0, 0});
    // Set before the first step, so the mine arms and blasts with this count in place of the
    // template's.
    mine.shrapnelParts = 3;
    arena.Steps(60);
    ASSERT_EQ(Shots().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        float degrees = std::atan2(Shots()[i]->speed.y, Shots()[i]->speed.x) * engine::kDegreesPerRadian;
        // atan2 gives -180 to 180, so the third piece, thrown at 240 degrees, reads as -120.
        // Adding 360 and taking the remainder brings it back to 240.
        EXPECT_NEAR(std::fmod(degrees + 360, 360), 120.0f * static_cast<float>(i), 1e-3f);
    }
    // Capturing starts after the first mine is done, so the single expected line can only come
    // from the second.
    testing_support::LogCapture log;
    SpaceMine& dud = Make<SpaceMine>("Space Mine", {0, 0, 0});
    // Without this controller the mine has nothing to switch to. It stays in range for 30 steps,
    // so a message repeated per frame would show up as more than one line.
    dud.armed = nullptr;
    arena.Steps(30);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("never arms"));
}

// The ship's centre from the beam's line, within the beam's reach.
float Reach(const AttackerLaser& laser, engine::Vec3 ship) {
    // Turns the offset to the ship into the beam's own frame and keeps the part across the beam.
    // abs drops the side, so a ship to the left and one to the right measure the same.
    engine::Vec3 from = laser.object().position();
    float a = laser.object().angle() * engine::kRadiansPerDegree;
    engine::Vec3 d = ship - from;
    return std::abs(-std::sin(a) * d.x + std::cos(a) * d.y);
}

// Waits out the timer, then compares the kill with the geometry on every frame of the sweep.
TEST_F(HazardsTest, TheAttackerLaserWakesAfterItsTimerSweepsClockwiseAndKillsWhereItCrosses) {
    ship->object().SetPosition({4, -3, 0});  // 5 units out at -36.87 degrees
    AttackerLaser& laser = Make<AttackerLaser>("Attacker Laser", {0, 0, 0});
    engine::SpriteRenderer* beam = laser.spriteRenderer.get();
    EXPECT_FALSE(beam->enabled());
    // 359 steps are one short of six seconds at 60 a second. The next step must light the beam,
    // and until then it may not turn either.
    arena.Steps(359);
    EXPECT_FALSE(beam->enabled()) << "six seconds of play first";
    EXPECT_EQ(laser.object().angle(), 0);
    arena.Steps(1);
    EXPECT_TRUE(beam->enabled());
    EXPECT_TRUE(laser.glowRenderer->enabled());
    float before = laser.object().angle();
    int frame = 0;
    // frame goes up only while the ship is unharmed, so on leaving after a kill it equals the
    // steps swept. From 0 to -36.87 degrees at 25 a second that is about 85, well inside the cap
    // of 200.
    while (ship->kills == 0 && frame++ < 200) {
        // The distance is taken before the step. A kill must find the ship clear just before it,
        // and a step without a kill must leave it clear, which pins the kill to the very frame the
        // beam crosses.
        bool wasClear = Reach(laser, ship->object().position()) > 0.15f;
        arena.Steps(1);
        if (ship->kills) { EXPECT_TRUE(wasClear) << "not a frame late"; }
        else EXPECT_GT(Reach(laser, ship->object().position()), 0.15f) << "not a frame early";
    }
    EXPECT_EQ(ship->kills, 1);
    // Before minus after is positive only if the angle went down, so this checks the direction as
    // well as the rate.
    EXPECT_NEAR(before - laser.object().angle(), 25.0f * static_cast<float>(frame) / 60, 1e-2f) << "25 degrees a second";
}

// The cases put the ship near the tip, slightly off the line, past the end, too far to the side
// and behind the laser.
TEST_F(HazardsTest, TheBeamKillsAlongItsDrawnLengthAtAnyAngleAndNotBeyond) {
    struct Case {
        engine::Vec3 ship;
        bool killed;
    };
    // The beam is 20 units long; pointed straight up it still reaches its full length.
    for (Case c : {Case{{0, 19, 0}, true}, Case{{0.1f, 10, 0}, true}, Case{{0, 20.5f, 0}, false},
                   Case{{0.3f, 10, 0}, false}, Case{{0, -1, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.ship.x << ", " << c.ship.y);
        ship->object().SetPosition(c.ship);
        ship->kills = 0;
        // Starts one frame's sweep past vertical, so the single step brings the beam to exactly 90
        // degrees before the hit is judged. Judged at the starting angle, the ship at 0.1, 10
        // would be about 0.17 from the line instead of 0.1, and would be missed.
        AttackerLaser& laser = Make<AttackerLaser>("Attacker Laser", {0, 0, 0}, 90.0f + 25.0f / 60);
        laser.timer = 0;
        arena.Steps(1);
        EXPECT_EQ(ship->kills > 0, c.killed);
        arena.world.Destroy(&laser.object());
        arena.Steps(1);
    }
}

// A level whose fight is over, the ordinary way or by its ending's start.
struct WonLevel : Kite::LevelState {
    bool LevelFinished() const override { return finished; }
    bool EndingRunning() const override { return ending; }
    void ShipLost() override {}
    // Two separate flags, so each way of winning is tried with the other still false.
    bool finished = false, ending = false;
};

// Lights a beam that is about to cross the ship, wins the level, and checks that the beam goes
// dark and stops where it was.
TEST_F(HazardsTest, ALaserGoesOutOnceTheLevelIsWonAndSparesTheShipInItsPath) {
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the ending has begun" : "the level is finished");
        WonLevel level;
        // The level is a local of this loop pass, so it has to be withdrawn before the pass ends
        // or the world would keep a pointer to a dead object.
        Kite::LevelState::current.Publish(arena.world, &level);
        ship->kills = 0;
        ship->object().SetPosition({0, 4, 0});  // where the beam points in a second
        // 25 degrees before vertical at 25 degrees a second puts the beam on the ship after 60
        // steps. The 90 steps run below would carry it right across if it kept sweeping.
        AttackerLaser& laser = Make<AttackerLaser>("Attacker Laser", {0, 0, 0}, 90.0f + 25.0f);
        laser.timer = 0;
        arena.Steps(1);
        // The beam must be lit first, or finding it dark later would prove nothing.
        ASSERT_TRUE(laser.spriteRenderer->enabled());
        (ending ? level.ending : level.finished) = true;
        float angle = laser.object().angle();
        arena.Steps(90);
        EXPECT_FALSE(laser.spriteRenderer->enabled());
        EXPECT_FALSE(laser.glowRenderer->enabled());
        EXPECT_EQ(laser.object().angle(), angle) << "it stops sweeping";
        EXPECT_EQ(ship->kills, 0);
        Kite::LevelState::current.Withdraw(arena.world, &level);
        arena.world.Destroy(&laser.object());
        arena.Steps(1);
    }
}

// Builds the laser from scratch and not from its template, so its beam is never set.
TEST_F(HazardsTest, ALaserWithoutItsBeamDoesNothingAndSaysSoOnce) {
    testing_support::LogCapture log;
    AttackerLaser& laser = arena.Make<AttackerLaser>("Bare Laser", {0, 0, 0});
    // The laser is due to wake at once, so the missing beam is met within these 30 steps. The
    // angle must stay put and the complaint must not repeat.
    laser.timer = 0;
    arena.Steps(30);
    EXPECT_EQ(laser.object().angle(), 0);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("names no beam"));
}

}  // namespace
