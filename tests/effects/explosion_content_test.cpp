// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "effects/emitter_2d.h"
#include "effects/particle_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

namespace {

using Kite::Emitter2D;
using Kite::Particle2D;

// The game's own assets, found through STARWRAP_ASSETS, are loaded here in place of made-up data,
// so an edit to a shipped scene or template can fail these tests. One test loads the particles
// scene, checks each emitter's data and plays a burst until all copies are idle again. The other
// takes the Exhaust Puff template and drives its Particle2D without an emitter.
engine::WorldSettings GameAssets() {
    engine::WorldSettings s;
    s.assetRoots = {STARWRAP_ASSETS};
    return s;
}

// Gameplay only ever plays the empty id, so the shipped explosion must answer it cleanly.
TEST(ExplosionContentTest, DefaultExplosionLayersAnswerTheEmptyIdWithWellFormedData) {
    // Created ahead of the world so that anything logged while the scene loads is caught.
    testing_support::LogCapture log;
    engine::World world(GameAssets());
    world.LoadSceneNow("particles");
    EXPECT_FALSE(log.Contains("Emitter2D on")) << "every range string of the shipped emitters is well formed";
    // Stops the test if emitters are missing; the loop below would otherwise pass without checking
    // anything.
    ASSERT_GE(Emitter2D::_emitters(world).size(), 4u);
    for (Emitter2D* e : Emitter2D::_emitters(world)) {
        EXPECT_EQ(e->id, "") << e->object().Path();
        ASSERT_TRUE(e->pooledObject) << e->object().Path();
        auto* renderer = e->pooledObject->Get<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << e->object().Path();
        EXPECT_NE(renderer->sprite, nullptr) << e->object().Path();
    }

    Emitter2D::Play(world, "", {0, 0, 0}, 1.5f, 0);
    size_t live = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        if (o.Get<Particle2D>() && o.activeInScene()) ++live;
    });
    EXPECT_GT(live, 20u);
    // Every layer has run its course within a few seconds and handed its copies back.
    for (int i = 0; i < 240; ++i) world.Step(1.0 / 60);
    // The lambda adds to this same variable, so the first count has to be cleared. The 240 steps
    // cover 4 seconds.
    live = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        if (o.Get<Particle2D>() && o.activeInScene()) ++live;
    });
    EXPECT_EQ(live, 0u);
}

TEST(ExplosionContentTest, ExhaustPuffPoolsAndReturnsWhenConfiguredDirectly) {
    engine::World world(GameAssets());
    engine::SceneObject* templ = world.Template("Exhaust Puff");
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->activated()) << "handed out inactive by its pool";
    auto* renderer = templ->Get<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name(), "exhaust_puff");

    engine::SceneObject* puff = world.Copy(*templ);
    auto* particle = puff->Get<Particle2D>();
    ASSERT_NE(particle, nullptr);
    particle->ttl = 0.3f;
    particle->startScale = {0, 0, 0};
    particle->targetScale = {0.2f, 0.2f, 0};
    particle->startColor = {1, 0.8f, 0.4f, 1};
    particle->targetColor = {0, 0, 0, 1};
    particle->speed = {-1, 0, 0};
    // Activation comes last because a particle puts its start colour on the renderer at that
    // moment.
    puff->SetActivated(true);
    // The handle tests false once its object is destroyed, which a plain pointer could not tell.
    engine::Ref<engine::SceneObject> handle = puff;
    // 30 steps are half a second, well past the 0.3 s life.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    ASSERT_TRUE(handle) << "a puff goes back to its pool rather than being destroyed";
    EXPECT_FALSE(handle->activated());
    // A speed of -1 over 0.3 s moves the puff by about -0.3; the looser bound leaves room for
    // whole frames.
    EXPECT_LT(handle->position().x, -0.2f);
}

}  // namespace
