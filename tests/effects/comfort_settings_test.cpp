// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "core/player_settings.h"
#include "effects/faders.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "tests/support/level_run.h"

namespace {

using Kite::PlayerSettings;
using Shake = PlayerSettings::Shake;
using Flashes = PlayerSettings::Flashes;

// Checks that the player's choices for sound, shake and flashes are stored and read back, and that
// the effects follow them. The choices live in each world and pass to and from its integer
// preferences through Read and Write. The later tests set a choice directly in a world, set off a
// nuke or a flash, and measure how far the camera moves or how bright and long the flash is.
TEST(PlayerSettingsTest, TheStoreSetsWhatItHoldsAndLeavesTheDefaultsForMissingOrBadKeys) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        bool music, sound;
        Shake shake;
        Flashes flashes;
    };
    // Values outside a key's range are not clamped but ignored: a musicMuted of 2 does not mute,
    // and a screenShake of 3 gives Full, not the nearest value, Off.
    const Case cases[] = {
        {"an old store", {{"levelIndex", 3}}, false, false, Shake::Full, Flashes::Full},
        {"all four", {{"musicMuted", 1}, {"soundMuted", 1}, {"screenShake", 2}, {"flashes", 1}}, true, true,
         Shake::Off, Flashes::Reduced},
        {"reduced shake only", {{"screenShake", 1}}, false, false, Shake::Reduced, Flashes::Full},
        {"out of range", {{"musicMuted", 2}, {"soundMuted", -1}, {"screenShake", 3}, {"flashes", 9}}, false, false,
         Shake::Full, Flashes::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;  // a new world: the defaults again
        for (auto& [key, value] : c.stored) world.preferences().SetInteger(key, value);
        PlayerSettings::Read(world);
        EXPECT_EQ(Kite::MusicPlayer::mute(world), c.music);
        EXPECT_EQ(Kite::AudioChannels::mute(world), c.sound);
        EXPECT_EQ(PlayerSettings::shake(world), c.shake);
        EXPECT_EQ(PlayerSettings::flashes(world), c.flashes);
    }
}

TEST(PlayerSettingsTest, WritingKeepsAllFourAndAReadBringsThemBack) {
    engine::World world;
    Kite::MusicPlayer::mute(world) = true;
    PlayerSettings::flashes(world) = Flashes::Reduced;
    PlayerSettings::Write(world);
    // Two choices were changed, yet the other two are written as well, with their default of 0.
    EXPECT_EQ(world.preferences().values(),
              (std::map<std::string, int>{{"flashes", 1}, {"musicMuted", 1}, {"screenShake", 0}, {"soundMuted", 0}}));
    // Changed back in memory, so the values checked below can come only from the store.
    Kite::MusicPlayer::mute(world) = false;
    PlayerSettings::flashes(world) = Flashes::Full;
    PlayerSettings::Read(world);
    EXPECT_TRUE(Kite::MusicPlayer::mute(world));
    EXPECT_EQ(PlayerSettings::flashes(world), Flashes::Reduced);
}

// The camera's largest distance from its rest over the two seconds after a nuke fired in
// level 1, with the shake setting given.
float NukeShakeTravel(Shake shake) {
    testing_support::LevelRun run(1);
    engine::World& world = run.world();
    // Puts one nuke in store; the key press below uses it up, which the last check confirms.
    world.preferences().SetInteger("nukes5", 1);
    // Set once the run has been created and well before the nuke is fired.
    PlayerSettings::shake(world) = shake;
    world.SetInputSource(engine::ScriptedInput::FromText("150 key-down Space\n151 key-up Space\n", "nuke"));
    while (world.clock().frame < 140) run.Step();
    engine::SceneObject& camera = engine::Camera::Primary(world)->object();
    // Taken at frame 140, ten frames before the key goes down, so that no part of the nuke's shake
    // gets into the resting place.
    const engine::Vec3 rest = camera.relativePosition();
    float travel = 0;
    while (world.clock().frame < 290) {
        run.Step();
        travel = std::max(travel, (camera.relativePosition() - rest).Length());
    }
    // Without this, a nuke that never fired would pass for a camera kept still by Shake::Off.
    EXPECT_EQ(world.preferences().Integer("nukes5"), 0) << "the nuke went off";
    return travel;
}

TEST(ComfortTest, TheNukesShakeTravelsFullHalfOrNotAtAll) {
    // A shake draws a fresh point in the unit ball every frame, so over 120 frames its largest
    // offset comes close to the whole radius (0.7 units).
    const float full = NukeShakeTravel(Shake::Full);
    EXPECT_GT(full, 0.6f);
    EXPECT_LE(full, 0.7f + 1e-4f);
    // Half of 0.7 is 0.35. The lower bound of 0.3 tells a reduced shake from none, and the upper
    // one tells it from a full shake, which exceeds 0.6.
    const float reduced = NukeShakeTravel(Shake::Reduced);
    EXPECT_GT(reduced, 0.3f);
    EXPECT_LE(reduced, 0.35f + 1e-4f);
    EXPECT_EQ(NukeShakeTravel(Shake::Off), 0) << "the camera stays still";
}

TEST(ComfortTest, AReducedFlashStartsFainterAndLastsAsLong) {
    struct Case {
        Flashes flashes;
        float start;
    };
    // The start is the opacity expected as soon as the flash begins, before any frame has run.
    for (const Case& c : {Case{Flashes::Full, 1}, Case{Flashes::Reduced, 0.35f}}) {
        SCOPED_TRACE(static_cast<int>(c.flashes));
        engine::WorldSettings settings;
        settings.assetRoots = {STARWRAP_ASSETS};
        engine::World world(settings);
        engine::RenderSystem render(world);
        engine::InterfaceSystem ui(world, render);
        world.Copy(*world.Template("Overlays"));
        // The choice has to be in place before Flash is called, since the opacity is checked right
        // after that call.
        PlayerSettings::flashes(world) = c.flashes;
        Kite::Faders::instance(world)->Flash({1, 1, 1, 1}, 0.5f);
        auto* image = world.FindPath("/Overlays(Clone)/Flash")->Get<engine::Image>();
        EXPECT_FLOAT_EQ(image->color.a, c.start);
        int frames = 0;
        while (Kite::Faders::instance(world)->IsFlashing() && frames < 40) world.Step(0.125), ++frames;
        // 16 frames of 0.125 s make the two seconds, give or take one frame. A flash that never
        // ended would stop the loop at 40 and fail here.
        EXPECT_NEAR(frames, 16, 1) << "two seconds either way: the level waits for the flash as before";
    }
}

}  // namespace
