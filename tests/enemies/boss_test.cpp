// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/level_progress.h"
#include "core/player_dash.h"
#include "enemies/alien_bullet.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_rect.h"
#include "engine/scene/field_visitors.h"
#include "player/player.h"
#include "player/player_bullet.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::CombatWorld;

// The level number as a level list would give it.
struct FixedLevel : Kite::LevelProgress {
    // Publishing here and withdrawing in the destructor ties the level to this object's scope, so
    // a later case without a level does not find the previous one.
    FixedLevel(engine::World& world, int level) : world(world), level(level) { current.Publish(world, this); }
    ~FixedLevel() override { current.Withdraw(world, this); }
    int GetCurrentLevel() const override { return level; }
    // The destructor still needs the world, so the world must outlive this object. The fixture's
    // arena does, as the level is a local of the test body.
    engine::World& world;
    int level;
};

// A stand-in ship low in a 10 × 10 arena with the boss bullet pool and score messages.
class BossTest : public ::testing::Test {
protected:
    // The ship is published before a test makes its boss. It stands at x 0, so a boss over the
    // middle is straight above it.
    BossTest() {
        arena.Pool("Boss Bullets", "Boss Bullet", 6);
        arena.Pool("Score Message", "Score Message", 2);
        ship = &arena.Make<Kite::GameSprite>("Ship", {0, -3, 0}, 80);
        Kite::GameSprite::ship.Publish(arena.world, ship);
    }
    ~BossTest() override { Kite::GameSprite::ship.Withdraw(arena.world, ship); }
    // A copy of a shipped boss, awake at once, its patrol starting over the middle.
    Boss& Make(const std::string& templateName, engine::Vec3 at = {0, 2, 0}) {
        // The field named position is the phase of the patrol in degrees, not a place. At 90 the
        // cosine is 0, which puts the boss on the middle of its figure. A test that needs another
        // phase or a delay sets it after this call.
        engine::SceneObject* copy = arena.world.Copy(*arena.world.Template(templateName));
        copy->SetPosition(at);
        Boss& boss = *copy->Get<Boss>();
        boss.delay = 0;
        boss.position = 90;
        return boss;
    }
    // Running the boss's own field visitor into JSON lets a test read runtime state it has no
    // direct access to. The result is a snapshot, so it must be taken again after each step.
    static nlohmann::json Runtime(Boss& boss, const char* key) {
        engine::JsonFieldWriter writer;
        boss.Visit(writer);
        return writer.result()["runtime"][key];
    }
    // The centre line the patrol swings about, which differs from the object's position by the
    // swing and the ripple.
    static engine::Vec3 Origin(Boss& boss) {
        auto o = Runtime(boss, "_origin");
        return {o[0].get<float>(), o[1].get<float>(), o[2].get<float>()};
    }
    std::vector<AlienBullet*> Shots() { return CombatWorld::InPlay<AlienBullet>(AlienBullet::alienBullets(arena.world)); }
    CombatWorld arena;
    Kite::GameSprite* ship = nullptr;
};

TEST_F(BossTest, TheCentreLineSinksAFiveHundredthOfTheWayToTheShipEachFrame) {
    Boss& boss = Make("Boss 1", {0, 11, 0});
    boss.fire = false;
    int done = 0;
    // The frame counts are totals from the start, so each round steps just the difference: 100,
    // then 400, then 500.
    for (auto [frames, expected] : {std::pair{100, 8.46f}, {500, 2.15f}, {1000, -1.11f}}) {
        arena.Steps(frames - done);
        done = frames;
        EXPECT_NEAR(Origin(boss).y, expected, 0.01f) << frames << " frames";
        // The gap to the ship is 11 - (-3) = 14 and shrinks by a factor of 499/500 a frame. After
        // 100 frames about 0.819 of it is left, so the line has sunk 14 × 0.181 = 2.54, to 8.46.
        EXPECT_NEAR(Origin(boss).y, 11 - 14 * (1 - std::pow(1 - 1.0f / 500, frames)), 1e-3f);
    }
    // The figure about the centre line: 6 units either side, a ripple of one unit.
    float theta = (boss.position - 15.0f / 60) * engine::kRadiansPerDegree;
    // The boss is placed first and its phase advanced afterwards, so theta is taken one frame
    // back: 15 degrees a second over 60 frames is a quarter of a degree.
    EXPECT_NEAR(boss.object().position().x, 6 * std::cos(theta), 1e-3f);
}

TEST_F(BossTest, ThePatrolAndTheLaunchesQuickenWithTheLevelNumber) {
    struct Case {
        int level;  // 0: no level list
        float degreesPerSecond, launchDelay;
    };
    // The expected values follow 15 + level degrees a second and 1 - level / 80 seconds. Level 10
    // gives 25 and 0.875, level 40 gives 55 and 0.5.
    for (Case c : {Case{0, 15, 1}, Case{1, 16, 0.9875f}, Case{10, 25, 0.875f}, Case{40, 55, 0.5f}}) {
        SCOPED_TRACE(c.level);
        // For level 0 the pointer stays null and nothing is published. Otherwise the level is
        // withdrawn when the pointer goes out of scope at the end of the round.
        std::unique_ptr<FixedLevel> level = c.level ? std::make_unique<FixedLevel>(arena.world, c.level) : nullptr;
        Boss& boss = Make("Boss 2");
        // A start at 10 degrees keeps even the fastest case, 10 + 55 = 65, well short of 180,
        // where the sprite would turn round.
        boss.position = 10;
        // The first launch is the first frame in view; the next waits the level's delay.
        arena.Steps(2);
        EXPECT_EQ(BossProjectile::bossProjectiles(arena.world).size(), 1u);
        EXPECT_NEAR(boss.projectileTimer, c.launchDelay, 1e-6f);
        // With the two frames above this makes 60, one second, so the phase has gained exactly the
        // rate in degrees a second.
        arena.Steps(58);
        EXPECT_NEAR(boss.position, 10 + c.degreesPerSecond, 1e-3f);
        EXPECT_FALSE(boss.GetSpriteRenderer()->mirrorX) << "still travelling towards -x";
        // The boss and what it launched are cleared, and a step is run, so that the next round's
        // count of one launch starts from nothing.
        arena.world.Destroy(&boss.object());
        for (auto* launched : BossProjectile::bossProjectiles(arena.world)) arena.world.Destroy(&launched->object());
        arena.Steps(1);
    }
}

TEST_F(BossTest, ThePhaseWrapsPast359AndTheSpriteMirrorsOnTheWayBack) {
    Boss& boss = Make("Boss 1");
    boss.fire = false;
    boss.position = 179.5f;
    // One long step is used so that the phase crosses the mark in a single move, from 179.5 to
    // 180.5.
    arena.world.Step(1.0 / 15);  // 15 degrees a second: one degree
    EXPECT_NEAR(boss.position, 180.5f, 1e-4f);
    EXPECT_TRUE(boss.GetSpriteRenderer()->mirrorX) << "past half the figure it travels towards +x";
    boss.position = 358.5f;
    arena.world.Step(1.0 / 15);
    // 358.5 + 1 = 359.5 is past 359, so a full 360 is taken off and the remainder kept. Resetting
    // to 0 instead would lose half a degree on each round.
    EXPECT_NEAR(boss.position, -0.5f, 1e-4f);
    EXPECT_FALSE(boss.GetSpriteRenderer()->mirrorX);
}

TEST_F(BossTest, TwoGunsFireInTurnStraightDownEachLightingAGlowThatFades) {
    Boss& boss = Make("Boss 1");
    boss.bulletsDelay = 0.1f;
    // An empty list makes the boss log a complaint, which the capture below takes in. It also
    // keeps launches out of the way of the gun timing.
    boss.projectiles.clear();
    testing_support::LogCapture log;  // no launches: only the bullets count here
    engine::SpriteRenderer* glow1 = boss.object().Find("Glow 1")->Get<engine::SpriteRenderer>();
    engine::SpriteRenderer* glow2 = boss.object().Find("Glow 2")->Get<engine::SpriteRenderer>();
    std::vector<float> xs;
    for (int frame = 0; frame < 30 && xs.size() < 4; ++frame) {
        size_t before = Shots().size();
        arena.Steps(1);
        // A frame in which the number of bullets in play did not grow had no shot, so it is
        // skipped. The newest bullet is then read from the end of the list.
        if (Shots().size() == before) continue;
        AlienBullet* shot = Shots().back();
        float offset = shot->object().position().x - boss.object().position().x;
        xs.push_back(offset);
        EXPECT_EQ(shot->speed, (engine::Vec3{0, -3, 0}));
        // The side the bullet left from tells which gun fired: Glow 1 is on the left, Glow 2 on
        // the right.
        engine::SpriteRenderer* lit = offset < 0 ? glow1 : glow2;
        EXPECT_TRUE(lit->enabled());
        // The glow loses 4 of alpha a second, 4/60 a frame, so one fade after being lit leaves
        // about 0.933.
        EXPECT_NEAR(lit->color.a, 1 - 4.0f / 60, 1e-4f) << "lit this frame, faded once already";
    }
    ASSERT_EQ(xs.size(), 4u);
    // Even shots come from the left gun and odd ones from the right. The tolerance leaves room for
    // the boss's own movement around the moment of the shot.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], i % 2 ? 0.4f : -0.4f, 0.06f) << "shot " << i;
    // Firing stops first so that no new flash relights a glow. At 4 a second a full glow needs 15
    // frames to go out, and 16 are run.
    boss.fire = false;
    arena.Steps(16);
    EXPECT_FALSE(glow1->enabled()) << "a flash is out a quarter second after its shot";
    EXPECT_FALSE(glow2->enabled());
}

TEST_F(BossTest, WithOnlyItsFirstGunEveryShotLeavesFromIt) {
    Boss& boss = Make("Boss 4");
    ASSERT_EQ(boss.object().Find("Glow 2"), nullptr) << "the scarab has one gun";
    boss.bulletsDelay = 0.1f;
    boss.projectiles.clear();
    testing_support::LogCapture log;
    int shots = 0;
    for (int frame = 0; frame < 40; ++frame) {
        size_t before = Shots().size();
        arena.Steps(1);
        if (Shots().size() == before) continue;
        ++shots;
        // The shot is compared with the gun's place in the world after the same step, so the
        // patrol's sideways movement hardly enters into it.
        EXPECT_NEAR(Shots().back()->object().position().x, boss.object().Find("Glow 1")->position().x, 0.06f);
    }
    EXPECT_GE(shots, 4);
}

TEST_F(BossTest, ProjectilesAreAimedAtTheShipSpinEitherWayAndTurnToTheirFlightWhenAsked) {
    Boss& boss = Make("Boss 1", {0, 1, 0});
    boss.position = 90;  // straight above the ship
    boss.fire = true;
    boss.bulletsDelay = 100;
    boss.projectileSpeed = 4;
    boss.projectileRotate = true;
    std::set<float> spins;
    for (int i = 0; i < 40; ++i) {
        // Zeroing the timer makes a launch due again in each pass, so 40 frames give many samples
        // instead of one a second.
        boss.projectileTimer = 0;
        size_t before = BossProjectile::bossProjectiles(arena.world).size();
        arena.Steps(1);
        // The count must rise for the last item to be a new projectile. A frame without a launch,
        // or one where a departure hides it, is skipped.
        if (BossProjectile::bossProjectiles(arena.world).size() == before) continue;
        auto* launched = static_cast<BossProjectile*>(BossProjectile::bossProjectiles(arena.world).items().back());
        engine::Vec3 d = ship->object().position() - boss.object().position();
        float theta = std::atan2(d.y, d.x);
        // The aim is worked out again from where the boss stands after the step, slightly off from
        // where it launched, hence the tolerance.
        EXPECT_NEAR(launched->speed.x, std::cos(theta) * 4, 0.05f);
        EXPECT_NEAR(launched->speed.y, std::sin(theta) * 4, 0.05f);
        // The set keeps distinct values, so both directions of spin must turn up somewhere in the
        // run for the last check to hold.
        spins.insert(launched->rotation.z);
        // The remainder folds the difference into -180 to 180, so headings of 270 and -90 count as
        // equal.
        float turned = std::remainder(launched->object().angle() - theta * engine::kDegreesPerRadian, 360.0f);
        EXPECT_NEAR(turned, 0, 1.5f) << "turned to its flight";
    }
    EXPECT_EQ(spins, (std::set<float>{-240, 240})) << "the spike spins either way";
}

TEST_F(BossTest, ABadProjectileListOrNoShipLaunchesNothingAndSaysSoOnce) {
    Boss& boss = Make("Boss 1");
    boss.bulletsDelay = 100;
    {
        // Each fault has its own block and its own capture, so the count of one line belongs to
        // that fault alone.
        testing_support::LogCapture log;
        boss.projectiles.clear();
        arena.Steps(5);
        EXPECT_EQ(BossProjectile::bossProjectiles(arena.world).size(), 0u);
        EXPECT_EQ(log.lines.size(), 1u) << "told once, not every frame";
        EXPECT_TRUE(log.Contains("Boss.projectiles is empty"));
    }
    {
        testing_support::LogCapture log;
        // The template exists but is an ordinary bullet, which tells a wrong kind of entry apart
        // from an empty list.
        boss.projectiles = {engine::Ref<engine::SceneObject>(arena.world.Template("Boss Bullet"))};
        arena.Steps(5);
        EXPECT_EQ(BossProjectile::bossProjectiles(arena.world).size(), 0u);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Contains("no template with a BossProjectile"));
    }
    // The list is valid again, so the missing ship is the one thing left that can hold the launch
    // back.
    boss.projectiles = {engine::Ref<engine::SceneObject>(arena.world.Template("Boss Projectile - Orb"))};
    Kite::GameSprite::ship.Withdraw(arena.world, ship);
    arena.Steps(5);
    EXPECT_EQ(BossProjectile::bossProjectiles(arena.world).size(), 0u) << "no ship, no launch";
    // A launch that cannot be made does not restart the delay.
    EXPECT_EQ(boss.projectileTimer, 0) << "and the timer waits";
}

TEST_F(BossTest, AProjectileGrowsToItsSizeInAFifthOfASecondAndGoesOnceWhollyOffScreen) {
    engine::SceneObject* copy = arena.world.Copy(*arena.world.Template("Boss Projectile - Orb"), {0, 4.5f, 0}, {});
    auto* projectile = copy->Get<BossProjectile>();
    // This turns false when the projectile is destroyed. The loop further down tests it before
    // reading the position through the plain pointer, which would by then be dangling.
    engine::Ref<BossProjectile> alive = projectile;
    EXPECT_EQ(copy->relativeScale().x, 0) << "from nothing";
    projectile->speed = {0, 1, 0};
    // At one unit a second these 24 frames lift the orb by 0.4, from 4.5 to 4.9, so it is still
    // inside the arena while its growth is watched.
    for (int frame = 1; frame <= 24; ++frame) {
        arena.Steps(1);
        EXPECT_LE(copy->relativeScale().x, 1) << "never beyond its size, frame " << frame;
        // 0.2 s at 5 units a second, and at most one frame more.
        if (frame >= 13) { EXPECT_EQ(copy->relativeScale().x, 1) << frame; }
    }
    // The orb is 0.52 wide: it leaves once its centre is more than 0.26 above the top at 5.
    while (alive && copy->position().y < 5.25f) arena.Steps(1);
    EXPECT_TRUE(alive) << "still partly on screen";
    // The loop ends at 5.25 or just above. Two frames add 2/60, at least 5.283 in all, which is
    // past the limit of 5.26.
    arena.Steps(2);
    EXPECT_FALSE(alive);
}

TEST_F(BossTest, TheAlarmSoundsThreeTimesEachAfterTheLastAndOnceWhenSoundComesBack) {
    auto sounding = [this] {
        // An entry in the list may be empty, so it is tested before being asked whether it sounds.
        for (auto& channel : Kite::AudioChannels::channels(arena.world))
            if (channel && channel->sounding()) return true;
        return false;
    };
    {
        Boss& boss = Make("Boss 1");
        boss.fire = false;
        boss.alarmSound.clip = &arena.clip;  // a second long
        // One frame short of the clip's length the first play is still on, and one of three
        // repeats is spent. Two frames later the second has begun.
        arena.Steps(59);
        EXPECT_TRUE(sounding());
        EXPECT_EQ(Runtime(boss, "_alarmRepeats"), 2) << "the second waits for the first to end";
        arena.Steps(2);
        EXPECT_EQ(Runtime(boss, "_alarmRepeats"), 1);
        // That makes 191 frames in all, past the 180 that three plays of one second take.
        arena.Steps(130);
        EXPECT_EQ(Runtime(boss, "_alarmRepeats"), 0);
        EXPECT_FALSE(sounding()) << "three plays and no more";
        arena.world.Destroy(&boss.object());
        arena.Steps(1);
    }
    Boss& boss = Make("Boss 1");
    boss.fire = false;
    boss.alarmSound.clip = &arena.clip;
    Kite::AudioChannels::mute(arena.world) = true;
    // Half a second muted is enough to use up the repeats, as they count down even when nothing
    // can be heard.
    arena.Steps(30);
    EXPECT_FALSE(sounding());
    Kite::AudioChannels::mute(arena.world) = false;
    arena.Steps(1);
    EXPECT_TRUE(sounding());
    // With the frame above this is 71 frames, longer than the one-second clip. Had repeats been
    // left over, a second play would be heard here.
    arena.Steps(70);
    EXPECT_FALSE(sounding()) << "the repeats were spent asking while muted: one play";
}

TEST_F(BossTest, ADestroyedBossExplodesScoresAndLeavesOnePickup) {
    Boss& boss = Make("Boss 1");
    boss.fire = false;
    arena.Steps(1);
    engine::Vec3 at = boss.object().position();
    Kite::GameSprite& rammer = arena.Make<Kite::GameSprite>("Rammer", at);
    // The rammer needs more integrity than the boss takes from it, so that it survives to be read
    // afterwards.
    rammer.collisionData.structuralIntegrity = 1000;
    // The value is read before the exchange, because the boss's own figure changes in it.
    int integrity = boss.collisionData.structuralIntegrity;
    rammer.UpdateScoreSystem(&boss, &rammer);
    boss.OnKilled(&rammer);  // a second kill in the same frame leaves nothing more
    arena.Steps(1);
    EXPECT_TRUE(Boss::bosses(arena.world).empty());
    EXPECT_EQ(rammer.collisionData.score, 1000) << "Boss 1's points";
    EXPECT_EQ(rammer.collisionData.structuralIntegrity, 1000 - integrity);
    ASSERT_EQ(Pickup::pickups(arena.world).size(), 1u);
    EXPECT_EQ(Pickup::pickups(arena.world)[0]->object().name(), "Pickup - Health 100%(Clone)");
    EXPECT_NEAR(engine::Vec3::Distance(Pickup::pickups(arena.world)[0]->object().position(), at), 0, 0.2f);
    EXPECT_EQ(arena.ActiveNamed("Score Message(Clone)"), 1);

    testing_support::LogCapture log;
    Boss& bare = Make("Boss 2");
    bare.pickup = nullptr;
    // A null killer is accepted: the boss still breaks, with nobody to score for it.
    bare.OnKilled(nullptr);
    arena.Steps(1);
    // The one pickup counted here is the first boss's, still lying in the arena.
    EXPECT_EQ(Pickup::pickups(arena.world).size(), 1u) << "no template, nothing left";
    EXPECT_TRUE(log.Contains("Boss.pickup is not set"));
}

// The Boss 8 scene's fault: the last shot of a ship already lost left the boss white for good.
TEST_F(BossTest, AHitFlashEndsTheNextFrameThoughNoLaterPassTouchesTheBoss) {
    Boss& boss = Make("Boss 8");
    boss.fire = false;
    arena.Steps(2);
    engine::Renderer* look = boss.GetRenderer();
    // The pointer to the usual material is kept so that the flash and its end can be told by
    // identity, without comparing looks.
    const engine::Material* normal = look->material;
    ASSERT_TRUE(boss.collisionData.ghostMaterial && normal != boss.collisionData.ghostMaterial);
    // The ship that fired is lost: it scores what its shots still hit, and runs no passes.
    arena.Make<Player>("Lost Ship", {0, -4, 0}).object().SetActivated(false);
    // The shot starts on top of the boss, so it hits within a few frames.
    arena.Make<PlayerBullet>("Shot", boss.object().position(), 10).collisionData.structuralIntegrity = 1;
    // The loop stops in the very frame the material changes. The single step after it therefore
    // tests that the flash lasts one frame, not merely that it ends sometime.
    for (int frame = 0; frame < 3 && look->material == normal; ++frame) arena.Steps(1);
    ASSERT_EQ(look->material, boss.collisionData.ghostMaterial) << "the hit flashes";
    arena.Steps(1);
    EXPECT_EQ(look->material, normal);
    // A further second shows that the flash does not come back.
    arena.Steps(60);
    EXPECT_EQ(look->material, normal);
}

TEST_F(BossTest, ABossWithoutGunsOrPoolsFliesButNeverShoots) {
    testing_support::LogCapture log;
    // This boss is built from nothing instead of copied from a template, so it has no glow
    // children. The complaint comes while it is being made, which is why the capture is opened
    // first.
    Boss& boss = arena.Make<Boss>("Bare Boss", {0, 2, 0}, 200);
    EXPECT_TRUE(log.Contains("needs a child \"Glow 1\""));
    boss.projectiles.clear();
    arena.Steps(30);
    EXPECT_TRUE(Shots().empty());
    EXPECT_NE(boss.object().position(), (engine::Vec3{0, 2, 0})) << "it still patrols";
}

TEST_F(BossTest, ItsBarGoesUnderTheBossWhereItWouldLieOnTheShipsDisplayAndBackWhenClear) {
    // A display in the screen's top-left corner, 400 × 200 pixels.
    auto& dash = arena.world.CreateObject("Dash");
    dash.Add<engine::Canvas>();
    dash.Add<PlayerDash>();
    auto& panel = arena.world.CreateObject("Bars", &dash);
    auto& rect = engine::InterfaceRect::Of(panel);
    // Both anchors and the pivot are at (0, 1), so the panel hangs from the top-left corner at the
    // fixed size given below.
    rect.anchorLow = rect.anchorHigh = {0, 1};
    rect.pivot = {0, 1};
    rect.SetSize({400, 200});
    // A step is run before the panel's place and the camera's scale are read.
    arena.Steps(1);
    const engine::Camera& camera = *engine::Camera::Primary(arena.world);
    // The panel's centre is measured in pixels from the centre of the view and divided by the
    // pixels in a unit. Added to the camera's position, that gives the point in the world that
    // lies behind the display.
    const engine::Vec2 fromViewCentre =
        (rect.ScreenCenter() - engine::Vec2{arena.world.screen().viewX() + arena.world.screen().viewWidth() * 0.5f,
                                            arena.world.screen().viewY() + arena.world.screen().viewHeight() * 0.5f}) /
        camera.unitPixels();
    const engine::Vec3 onTheDisplay = camera.object().position() + engine::Vec3{fromViewCentre.x, fromViewCentre.y, 0};

    // The bar normally sits 1.25 above the boss, so a boss 1.25 under the display's centre puts it
    // right on that centre.
    Boss& boss = Make("Boss 1", onTheDisplay - engine::Vec3{0, 1.25f, 0});
    boss.delay = 100;  // held in place
    engine::SceneObject* bar = boss.object().Find("Healthbar");
    // The height is taken relative to the boss, so 1.25 means above and -1.25 below wherever the
    // boss has been moved.
    auto barY = [&] { return bar->position().y - boss.object().position().y; };
    arena.Steps(2);
    EXPECT_NEAR(barY(), -1.25f, 1e-4f) << "moved under the boss";
    // Further frames would show a bar that flips back because its present place is clear. What
    // counts is whether its usual place above is still covered.
    arena.Steps(5);
    EXPECT_NEAR(barY(), -1.25f, 1e-4f) << "and stays there while its place above is taken";
    boss.object().SetPosition({0, -1, 0});
    arena.Steps(2);
    EXPECT_NEAR(barY(), 1.25f, 1e-4f) << "back over the boss once clear";
    // The boss is in the display's column again, but 4 units down its bar lies 2.75 under the
    // display's centre, clear of it.
    boss.object().SetPosition(onTheDisplay - engine::Vec3{0, 4, 0});
    arena.Steps(2);
    EXPECT_NEAR(barY(), 1.25f, 1e-4f) << "a boss under the display keeps its bar above";
}

}  // namespace
