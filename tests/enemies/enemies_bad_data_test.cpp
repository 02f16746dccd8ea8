// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "tests/support/combat_world.h"
#include "tests/support/log_capture.h"

namespace {

using testing_support::CombatWorld;

// The arena is passed in because each case builds its own. The surprise or debris a case wants is
// set on the result before the world is stepped.
Asteroid& Rock(CombatWorld& arena, const std::string& templateName, engine::Vec3 at) {
    engine::SceneObject* copy = arena.world.Copy(*arena.world.Template(templateName));
    copy->SetPosition(at);
    return *copy->Get<Asteroid>();
}

// Two of a kind meet the same fault for two seconds: the log tells it once, and play goes on.
TEST(EnemiesBadData, EachFaultIsToldInOneLineAndPlayGoesOn) {
    // A case sets up its fault before the first step and checks the arena after the last. The line
    // is a part of the expected message, not the whole of it.
    struct Case {
        const char* what;
        std::function<void(CombatWorld&)> set;
        const char* line;
        std::function<void(CombatWorld&)> check;
    };
    // This returns the set-up function itself. The arena it runs in has no bullet pools, so
    // copying two aliens is all it takes to meet the fault.
    auto alien = [](const char* templateName) {
        return [templateName](CombatWorld& arena) {
            for (float x : {-2.0f, 2.0f}) arena.world.Copy(*arena.world.Template(templateName))->SetPosition({x, 0, 0});
        };
    };
    auto aliensLive = [](CombatWorld& arena) { EXPECT_EQ(Alien::aliens(arena.world).size(), 2u); };
    const Case cases[] = {
        {"a cruising alien whose bullet pool is missing", alien("Alien - Saucer"),
         "no pool has the id \"Alien Bullets\"", aliensLive},
        {"a directional alien whose bullet pool is missing", alien("Alien - Hunter"),
         "no pool has the id \"Alien Bullets 2\"", aliensLive},
        {"an asteroid with an empty debris entry",
         [](CombatWorld& arena) {
             for (float x : {-2.0f, 2.0f}) {
                 Asteroid& rock = Rock(arena, "Asteroid - 1", {x, 0, 0});
                 // One entry is empty and one is good, so each rock should still give one piece.
                 // Once the two broken rocks are gone, two pieces remain.
                 rock.debris = {nullptr, arena.world.Template("Asteroid - 3")};
                 rock.OnKilled(nullptr);
             }
         },
         "Asteroid.debris/0 names no template",
         [](CombatWorld& arena) { EXPECT_EQ(Asteroid::asteroids(arena.world).size(), 2u) << "the other piece of each comes out"; }},
        {"a surprise that is neither a pickup nor an alien",
         [](CombatWorld& arena) {
             // The rock is of the kind that can carry a surprise, so it is the template's kind
             // that must stop it.
             for (float x : {-2.0f, 2.0f}) Rock(arena, "Asteroid - 3 - 1", {x, 0, 0}).surprise = arena.world.Template("Asteroid - 3");
         },
         "Asteroid.surprise \"Asteroid - 3\" is neither a pickup nor an alien",
         [](CombatWorld& arena) {
             for (auto* rock : Asteroid::asteroids(arena.world)) EXPECT_EQ(rock->object().childCount(), 1u) << "only its glow";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        // A new arena for each case keeps leftovers of one fault out of the counts of the next.
        // The capture is opened before it, so messages from the set-up are counted too.
        CombatWorld arena;
        arena.Pool("Score Message", "Score Message", 4);
        auto& ship = arena.Make<Kite::GameSprite>("Ship", {0, 4, 0}, 80);
        // The aliens need a ship to aim at, or they might not get as far as asking for a bullet.
        Kite::GameSprite::ship.Publish(arena.world, &ship);
        c.set(arena);
        arena.Steps(120);
        EXPECT_EQ(log.lines.size(), 1u) << "one line for the cause, not one a frame or a copy";
        // The count above does not stop the test when it fails, so an empty log has to be ruled
        // out before its first line is read.
        if (!log.lines.empty()) { EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0]; }
        c.check(arena);
        // The ship belongs to this round's arena, so it is withdrawn before the arena goes.
        Kite::GameSprite::ship.Withdraw(arena.world, &ship);
    }
}

}  // namespace
