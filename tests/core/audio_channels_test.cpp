// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <unistd.h>

#include "core/audio_channels.h"
#include "core/game_behaviour.h"
#include "core/music_player.h"
#include "core/music_rotator.h"
#include "core/sound_variation.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/wav_writer.h"
#include "engine/scene/world.h"
#include "tests/engine/audio/audio_test_support.h"

namespace {

using Kite::AudioChannels;

// Runs the audio system on a headless device, where time passes only through world.Step, so the
// tests can count in frames when a sound ends. The channels and the clip are made in code and no
// asset files are needed, except in the last test, which builds its own folder.
class AudioChannelsTest : public ::testing::Test {
protected:
    AudioChannelsTest() : audio(world, engine::AudioDevice::Mode::Headless) {}
    // The object stays inactive while it is put together, so that AudioChannels comes alive only
    // when all count sources are in place.
    engine::SceneObject& Channels(int count) {
        auto& o = world.CreateObject("Channels");
        o.SetActivated(false);
        for (int i = 0; i < count; ++i) o.Add<engine::AudioSource>();
        o.Add<AudioChannels>();
        o.SetActivated(true);
        return o;
    }
    // Must stand before audio, which is constructed with it.
    engine::World world;
    engine::AudioSystem audio;
    engine::AudioClip clip = audio_test::Constant(engine::kMixRate, 0.1f, 0.1f);  // one second
};

TEST_F(AudioChannelsTest, TheFourthOfThreeSoundsIsDroppedAndMuteDropsAll) {
    Channels(3);
    ASSERT_EQ(AudioChannels::channels(world).size(), 3u);
    // No step separates the three calls, so each finds the earlier channels busy and has to take
    // another one.
    engine::AudioSource* first = AudioChannels::Play(world, &clip, 1, 0, 1);
    engine::AudioSource* second = AudioChannels::Play(world, &clip, 1, 0, 1);
    engine::AudioSource* third = AudioChannels::Play(world, &clip, 1, 0, 1);
    EXPECT_TRUE(first && second && third);
    EXPECT_NE(first, second);
    EXPECT_EQ(AudioChannels::Play(world, &clip, 1, 0, 1), nullptr);
    EXPECT_EQ(AudioChannels::Play(world, nullptr, 1, 0, 1), nullptr);
    // 61 frames are slightly more than the one second of the clip, so all three channels are idle
    // again.
    for (int i = 0; i < 61; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(AudioChannels::GetAvailableChannel(world), first) << "the first idle channel in order";
    // The channels are idle now, so the null that follows can only come from the mute and not from
    // a lack of channels.
    AudioChannels::mute(world) = true;
    EXPECT_EQ(AudioChannels::Play(world, &clip, 1, 0, 1), nullptr);
}

TEST_F(AudioChannelsTest, PitchStaysOnTheChannelUntilItsNextSound) {
    Channels(1);
    // The last two arguments are pan and pitch, as the checks below read them back.
    engine::AudioSource* channel = AudioChannels::Play(world, &clip, 1, -1, 2);
    ASSERT_NE(channel, nullptr);
    EXPECT_FLOAT_EQ(channel->pitch(), 2);
    EXPECT_FLOAT_EQ(channel->pan(), -1);
    // At pitch 2 the one second of sound lasts half a second, or 30 frames: it is still heard
    // after 29 steps and has ended after the next.
    for (int i = 0; i < 29; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(channel->sounding());
    world.Step(1.0 / 60);
    EXPECT_FALSE(channel->sounding()) << "an octave up: half the length";
    // The end of a sound does not reset the channel; it is the next Play that sets the pitch.
    EXPECT_FLOAT_EQ(channel->pitch(), 2);
    AudioChannels::Play(world, &clip, 1, 0, 1);
    EXPECT_FLOAT_EQ(channel->pitch(), 1);
}

TEST_F(AudioChannelsTest, AVariedSoundStepsRoundItsPitchesAndTheChannelsJoinTheEffectsSum) {
    // The eight shots below come without a step in between, so each needs a channel of its own.
    // With fewer, Play would run out and its result could not be used.
    Channels(8);
    for (auto& channel : AudioChannels::channels(world)) EXPECT_EQ(channel->bus(), engine::Bus::Effects);
    Kite::Sound gun{&clip, 1.5f, 0.5f};
    Kite::SoundVariation variation;
    std::vector<float> pitches;
    // Dividing by the gun's own pitch leaves only the factor that the variation applied.
    for (int shot = 0; shot < 8; ++shot) pitches.push_back(variation.Play(world, gun)->pitch() / gun.pitch);
    // Leaves out the eighth shot, which repeats the first: seven values must all differ.
    std::set<float> distinct(pitches.begin(), pitches.end() - 1);
    EXPECT_EQ(distinct.size(), 7u) << "seven shots, seven pitches";
    EXPECT_EQ(pitches[7], pitches[0]) << "then round again";
    for (float pitch : pitches) {
        // The small margin absorbs the rounding of the division above.
        EXPECT_GE(pitch, 0.93f - 1e-6f);
        EXPECT_LE(pitch, 1.06f + 1e-6f) << "within about a semitone";
    }
}

TEST_F(AudioChannelsTest, MusicTrackByLevelSilentWhilePausedWithoutRestarting) {
    // Ten seconds each, so no track can end during the few frames of this test. The samples are
    // alike, and the tracks are told apart by address.
    engine::AudioClip tracks[3] = {audio_test::Constant(10 * engine::kMixRate, 0.1f, 0.1f),
                                   audio_test::Constant(10 * engine::kMixRate, 0.1f, 0.1f),
                                   audio_test::Constant(10 * engine::kMixRate, 0.1f, 0.1f)};
    // 7 % 3 is 1, so the second track is the expected one. The index is set before the first step,
    // in which the player picks its track.
    world.preferences().SetInteger("levelIndex", 7);
    auto& o = world.CreateObject("Music");
    auto& source = o.Add<engine::AudioSource>();
    auto& music = o.Add<Kite::MusicPlayer>();
    music.audioClip = {&tracks[0], &tracks[1], &tracks[2]};
    world.Step(1.0 / 60);
    EXPECT_EQ(source.clip(), &tracks[1]) << "level index 7 of three tracks";
    EXPECT_TRUE(source.sounding());
    EXPECT_FALSE(source.mute());
    // The flag is only read during a step, so a frame has to pass before the source shows the
    // change.
    Kite::GameBehaviour::paused(world) = true;
    world.Step(1.0 / 60);
    EXPECT_TRUE(source.mute());
    EXPECT_TRUE(source.sounding()) << "muted, not stopped";
    Kite::GameBehaviour::paused(world) = false;
    world.Step(1.0 / 60);
    EXPECT_FALSE(source.mute());
    // The player's own mute silences the music even though the game is no longer paused.
    Kite::MusicPlayer::mute(world) = true;
    world.Step(1.0 / 60);
    EXPECT_TRUE(source.mute());
}

TEST_F(AudioChannelsTest, RotatorPlaysTheNextTrackEachScene) {
    engine::AudioClip a = audio_test::Constant(100, 0, 0), b = audio_test::Constant(100, 0, 0);
    std::vector<const engine::AudioClip*> played;
    // Each round stands for one scene with a rotator of its own. The position in the list has to
    // outlive the component, or every round would play a; with two tracks the third round wraps
    // back to a.
    for (int scene = 0; scene < 3; ++scene) {
        auto& o = world.CreateObject("Rotator");
        auto& source = o.Add<engine::AudioSource>();
        o.Add<MusicRotator>().audioClip = {&a, &b};
        world.Step(1.0 / 60);
        played.push_back(source.clip());
        world.Destroy(&o);
        // Lets the destruction take effect, so that two rotators never exist side by side.
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(played, (std::vector<const engine::AudioClip*>{&a, &b, &a}));
}

// The page's music comes after its first frame: a track still on its way starts, from its
// beginning, once it arrives.
TEST_F(AudioChannelsTest, MusicTrackStillOnItsWayStartsWhenItArrives) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("starwrap_music_later_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "music");
    // The list announces a file that does not exist yet, and for that reason the lookup below
    // still returns a clip.
    std::ofstream(root / "later.txt") << "music/track.wav\n";
    engine::Assets assets({root});
    const engine::AudioClip* track = assets.Get<engine::AudioClip>("track");
    ASSERT_NE(track, nullptr);
    auto& o = world.CreateObject("Music");
    auto& source = o.Add<engine::AudioSource>();
    o.Add<Kite::MusicPlayer>().audioClip = {track};
    // Frames without data must pass quietly, and the player must go on waiting instead of giving
    // up after the first.
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    EXPECT_FALSE(source.sounding());

    // Two floats per frame, one for each side, so 2 * kMixRate values make one second; Write is
    // given the number of frames.
    const std::vector<float> second(2 * engine::kMixRate, 0.1f);
    engine::WavWriter wav;
    ASSERT_TRUE(wav.Open((root / "music" / "track.wav").string()));
    wav.Write(second.data(), engine::kMixRate);
    ASSERT_TRUE(wav.Close());
    // Announced only after Close, when the file is complete, because the arrival is what makes its
    // data available to the waiting clip.
    assets.Arrived(root / "music" / "track.wav");
    world.Step(1.0 / 60);
    EXPECT_EQ(source.clip(), track);
    EXPECT_TRUE(source.sounding());
    std::filesystem::remove_all(root);
}

}  // namespace
