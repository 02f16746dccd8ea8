// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/scripted_input.h"
#include "engine/scene/component_registry.h"
#include "engine/assets/load_error.h"
#include "engine/scene/state_dump.h"
#include "engine/scene/world.h"
#include "tests/support/temp_assets.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using engine::AudioSystem;
using engine::World;
using audio_test::Constant;

// The tests count in these frames: half a second at pitch 1 is 30 of them.
constexpr double kFrame = 1.0 / 60.0;

// The length is cut to whole sample frames, and both channels carry the same level.
AudioClip Seconds(double seconds, float level = 0.25f) {
    return Constant(static_cast<int>(seconds * engine::kMixRate), level, level);
}

// 16-bit mono PCM at the mix rate, every sample at `level`.
std::string Wav(double seconds, float level = 0.25f) {
    const auto frames = static_cast<std::uint32_t>(seconds * engine::kMixRate);
    std::string bytes;
    // Appends the low `size` bytes of `value`, lowest first, as WAV requires: put(36, 4) gives 24
    // 00 00 00 in hex.
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    bytes += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make 36, plus two bytes per sample.
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(engine::kMixRate, 4);
    // Bytes per second, then bytes per frame and bits per sample; for 16-bit mono a frame is two
    // bytes. The three must agree with each other.
    put(engine::kMixRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    // Goes through the signed type first, because converting a negative float straight to unsigned
    // is undefined. 0.25 becomes 8191. `level` must stay within -1 to 1.
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(level * 32767));
    for (std::uint32_t i = 0; i < frames; ++i) put(sample, 2);
    return bytes;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The world's object owns the component; the reference is good only until that object or
    // component is destroyed.
    AudioSource& Source(const char* name = "Speaker") {
        return world.CreateObject(name).Add<AudioSource>();
    }
    void Steps(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // One frame of the mix: left and right of the first rendered frame.
    std::pair<float, float> Heard() {
        // Room for one interleaved stereo frame. Asking the mixer directly skips the device's
        // limiter and its delay, but it also moves the playing voices on by one frame.
        float out[2];
        audio.mixer().Mix(out, 1);
        return {out[0], out[1]};
    }

    // Declared before `audio`, which is built from it; members are destroyed in reverse, so the
    // system goes while its world still exists.
    World world;
    AudioSystem audio{world, AudioDevice::Mode::Headless};
};

struct TimingCase {
    double clipSeconds;
    float pitch;
    bool mute;
    int warmUpFrames;  // frames the world has run before the sound starts
    // Clip length over pitch, times 60: 0.25 s at pitch 0.5 is 30 frames. Must be at least 1,
    // since the test first steps one frame less.
    int framesHeard;
};

class AudioSourceTiming : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

// A channel is free again in exactly the frame its sound ends, however long the game has run
// and whether or not it is muted.
TEST_P(AudioSourceTiming, PlaysForLengthOverPitchToTheFrame) {
    const TimingCase c = GetParam();
    const AudioClip clip = Seconds(c.clipSeconds);
    AudioSource& source = Source();
    source.SetClip(&clip);
    source.SetPitch(c.pitch);
    source.SetMute(c.mute);
    // 1/60 has no exact binary form, so an end time compared with a long-summed clock could land a
    // frame off; the warm-up would reveal that.
    Steps(c.warmUpFrames);
    source.Play();
    EXPECT_TRUE(source.sounding());
    // Checking one frame before the end and again at the end catches a sound that stops early as
    // well as one that stops late.
    Steps(c.framesHeard - 1);
    EXPECT_TRUE(source.sounding()) << "after frame " << c.framesHeard - 1;
    Steps(1);
    EXPECT_FALSE(source.sounding()) << "after frame " << c.framesHeard;
    EXPECT_EQ(audio.mixer().PlayingCount(), 0);
}

// The first three cases differ only in warm-up and mute and must all take 15 frames. In the last,
// 0.1 s at pitch 1.5 is 4 frames.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourceTiming,
                         ::testing::Values(TimingCase{0.5, 2.0f, false, 0, 15}, TimingCase{0.5, 2.0f, false, 100, 15},
                                           TimingCase{0.5, 2.0f, true, 100, 15}, TimingCase{0.5, 1.0f, false, 7, 30},
                                           TimingCase{0.25, 0.5f, true, 3, 30}, TimingCase{0.1, 1.5f, false, 500, 4}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                             // gtest allows no dots in test names, so fractions are scaled to
                             // whole numbers: the third case is Ms500Pitch200After100Muted. Names
                             // must be unique, which is why the warm-up and mute are part of them.
                             const TimingCase& c = info.param;
                             return "Ms" + std::to_string(static_cast<int>(c.clipSeconds * 1000)) + "Pitch" +
                                    std::to_string(static_cast<int>(c.pitch * 100)) + "After" +
                                    std::to_string(c.warmUpFrames) + (c.mute ? "Muted" : "");
                         });

TEST_F(AudioSourceTest, OneShotsOverlapAndTheSourcePlaysUntilTheLastEnds) {
    // On the test's clock the first shot runs over frames 0 to 30, the second over 10 to 40 and
    // the hum over 10 to 70.
    const AudioClip shot = Seconds(0.5);
    const AudioClip hum = Seconds(1.0);
    AudioSource& source = Source();
    source.SetClip(&hum);
    source.PlayVoice(&shot, 1.0f);
    Steps(10);
    source.PlayVoice(&shot, 0.5f);
    source.Play();
    source.Play();  // restarts the main voice, leaves the one-shots alone
    // Two shots and one hum; a second Play that added a voice instead of replacing the main one
    // would make four.
    EXPECT_EQ(audio.mixer().PlayingCount(), 3);
    Steps(20);  // the first shot is over
    EXPECT_EQ(audio.mixer().PlayingCount(), 2);
    Steps(10);  // the second too; the hum goes on
    EXPECT_EQ(audio.mixer().PlayingCount(), 1);
    EXPECT_TRUE(source.sounding());
    // The hum has had 20 + 10 frames, so these bring it to 59 of its 60.
    Steps(29);
    EXPECT_TRUE(source.sounding());
    Steps(1);
    EXPECT_FALSE(source.sounding());

    // The same clip twice gives two separate voices, and Stop must end both although neither is
    // the main voice.
    source.PlayVoice(&shot);
    source.PlayVoice(&shot);
    source.Stop();
    EXPECT_FALSE(source.sounding());
    EXPECT_EQ(audio.mixer().PlayingCount(), 0);
}

// A one-shot keeps the pitch it started with; the main voice follows the source.
TEST_F(AudioSourceTest, PitchReachesTheMainVoiceAndLaterSoundsOnly) {
    const AudioClip clip = Seconds(0.5);
    AudioSource& main = Source("Main");
    AudioSource& shots = Source("Shots");
    main.SetClip(&clip);
    main.Play();
    shots.PlayVoice(&clip);
    // Both pitches change after the sounds have started, so only the main voice may speed up.
    main.SetPitch(2.0f);
    shots.SetPitch(2.0f);
    // At pitch 2 the half second lasts 15 frames; the one-shot, still at pitch 1, needs 30.
    Steps(15);
    EXPECT_FALSE(main.sounding());
    EXPECT_TRUE(shots.sounding());
    shots.PlayVoice(&clip);  // at pitch 2: over together with the first
    Steps(15);
    EXPECT_FALSE(shots.sounding());
}

// Rendered, so what the player hears is checked, not only the settings.
TEST_F(AudioSourceTest, VolumePanAndMuteReachPlayingVoices) {
    // The levels are constant, so it does not matter that each Heard moves the voices on. They
    // also differ, so each voice's share can be told from the sum: 0.25 + 0.125 = 0.375.
    const AudioClip hum = Constant(engine::kMixRate, 0.25f, 0.25f);
    const AudioClip shot = Constant(engine::kMixRate, 0.125f, 0.125f);
    AudioSource& source = Source();
    source.SetClip(&hum);
    source.Play();
    source.PlayVoice(&shot);
    auto [left, right] = Heard();
    EXPECT_FLOAT_EQ(left, 0.375f);
    EXPECT_FLOAT_EQ(right, 0.375f);

    source.SetVolume(0.5f);
    source.SetPan(1.0f);  // the main voice goes right, the one-shot stays centred
    std::tie(left, right) = Heard();
    // The volume halves both voices, but the pan moves only the hum. Left is the shot's 0.0625;
    // right is 0.125 + 0.0625 = 0.1875.
    EXPECT_FLOAT_EQ(left, 0.0625f);
    EXPECT_FLOAT_EQ(right, 0.1875f);

    source.PlayVoice(&shot, 0.5f);  // starts at the source's volume and pan
    std::tie(left, right) = Heard();
    EXPECT_FLOAT_EQ(left, 0.0625f);
    // The new shot's 0.125 is halved by its own scale and again by the source's volume. Its
    // 0.03125 is all on the right, as it took the pan when it started.
    EXPECT_FLOAT_EQ(right, 0.21875f);

    source.SetMute(true);
    std::tie(left, right) = Heard();
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
    // Mute silences the voices without ending them, so the same level returns when it is lifted.
    EXPECT_TRUE(source.sounding());
    source.SetMute(false);
    std::tie(left, right) = Heard();
    EXPECT_FLOAT_EQ(right, 0.21875f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndFinishesItsPassWhenTurnedOff) {
    const AudioClip clip = Seconds(0.5);
    AudioSource& source = Source();
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    Steps(100);  // 3 passes and a third
    EXPECT_TRUE(source.sounding());
    // 100 frames are three passes of 30 and 10 more, so 20 are left of the current pass: 19 still
    // sounding, then the last.
    source.SetLoop(false);
    Steps(19);
    EXPECT_TRUE(source.sounding());
    Steps(1);
    EXPECT_FALSE(source.sounding());
}

struct Ending {
    const char* name;
    // Gets the world as well, because two of the endings go through World::Destroy. It may leave
    // the source reference dangling.
    std::function<void(World&, AudioSource&)> end;
};

class AudioSourceEnding : public AudioSourceTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AudioSourceEnding, StopsEveryVoiceOfTheSource) {
    // Two seconds is 120 frames, so no voice can run out by itself during the single step below.
    const AudioClip clip = Seconds(2.0);
    // A second source with the same clip, to show that an ending stops voices by their source and
    // not by their clip.
    AudioSource& other = Source("Other");
    AudioSource& source = Source();
    other.SetClip(&clip);
    other.Play();
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    source.PlayVoice(&clip);
    EXPECT_EQ(audio.mixer().PlayingCount(), 3);
    GetParam().end(world, source);
    // The step gives an ending that takes effect during the frame time to do so. After it `source`
    // may be gone, so only the mixer and the other source are examined.
    Steps(1);
    EXPECT_EQ(audio.mixer().PlayingCount(), 1);
    EXPECT_TRUE(other.sounding());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceEnding,
    ::testing::Values(Ending{"Destroyed", [](World& w, AudioSource& s) { w.Destroy(&s.object()); }},
                      Ending{"ComponentDestroyed", [](World& w, AudioSource& s) { w.Destroy(&s); }},
                      Ending{"Deactivated", [](World&, AudioSource& s) { s.object().SetActivated(false); }},
                      Ending{"Disabled", [](World&, AudioSource& s) { s.SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, InactiveSourcePlaysNothingAndReactivatingDoesNotRestart) {
    const AudioClip clip = Seconds(1.0);
    AudioSource& source = Source();
    source.SetClip(&clip);
    source.Play();
    source.object().SetActivated(false);
    // Calls made while inactive are dropped, not saved up: after reactivation below there is still
    // no voice.
    source.Play();
    source.PlayVoice(&clip);
    EXPECT_FALSE(source.sounding());
    source.object().SetActivated(true);
    EXPECT_FALSE(source.sounding());
    EXPECT_EQ(audio.mixer().PlayingCount(), 0);
}

// The host's suspend and resume arrive as input events; the sounds wait where they are.
TEST_F(AudioSourceTest, SystemPauseHoldsTheVoices) {
    // Each script line is a frame number and an event, with frames counted from 1: frames 2 to 39
    // are held.
    world.SetInputSource(engine::ScriptedInput::FromText("2 system-pause\n40 system-resume\n"));
    const AudioClip clip = Seconds(0.5);
    AudioSource& source = Source();
    source.SetClip(&clip);
    source.Play();
    Steps(39);  // one frame heard, 38 held
    EXPECT_TRUE(audio.IsPaused());
    // A held voice still counts as sounding. Without the pause the 30-frame clip would have ended
    // by now.
    EXPECT_TRUE(source.sounding());
    Steps(28);  // resumed in frame 40, which counts: 1 + 28 frames heard
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_TRUE(source.sounding());
    // The 30th frame heard, which completes the half second.
    Steps(1);
    EXPECT_FALSE(source.sounding());
}

TEST(AudioSourceWithoutSystem, PlaysNothingAndSurvivesItsSystem) {
    const AudioClip clip = Seconds(1.0);
    World world;
    AudioSource& source = world.CreateObject("Speaker").Add<AudioSource>();
    source.SetClip(&clip);
    source.Play();
    EXPECT_FALSE(source.sounding());
    EXPECT_EQ(AudioSystem::Of(world), nullptr);

    // Held by pointer so that the system can be destroyed while the world and the source live on.
    auto first = std::make_unique<AudioSystem>(world, AudioDevice::Mode::Headless);
    EXPECT_EQ(AudioSystem::Of(world), first.get());
    EXPECT_EQ(AudioSystem::Current(), first.get());
    source.Play();
    EXPECT_TRUE(source.sounding());
    first.reset();
    EXPECT_FALSE(source.sounding());
    // The world must still step with a source whose system is gone.
    world.Step(kFrame);

    // A new system hands out the same voice ids again; the old ones must not claim them.
    AudioSystem second(world, AudioDevice::Mode::Headless);
    AudioSource& other = world.CreateObject("Other").Add<AudioSource>();
    other.SetClip(&clip);
    other.Play();
    EXPECT_TRUE(other.sounding());
    EXPECT_FALSE(source.sounding());
    // If the older source still held its stale id, this Stop would end the other source's voice.
    source.Stop();
    EXPECT_TRUE(other.sounding());
}

class AudioSourceData : public ::testing::Test {
protected:
    // Held by the fixture, so the files outlive the World that each test builds on them.
    testing_support::TempAssets assets;
};

TEST_F(AudioSourceData, SceneNamesClipsAndMusicStartsOnCreation) {
    // Scenes name a clip by its file name without folder or extension: "blip" finds this file and
    // "theme" the one in music.
    assets.Write("sounds/blip.wav", Wav(0.25));
    assets.Write("music/theme.wav", Wav(1.0));
    assets.Scene("Sounds", R"({"objects": [
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "theme", "loop": true, "volume": 0.5, "playOnCreate": true}]},
        {"name": "Effects", "components": [{"type": "AudioSource", "clip": "blip", "pitch": 2, "pan": -1}]},
        {"name": "Silent", "components": [{"type": "AudioSource"}]}]})");
    World world(assets.Settings());
    // Must exist before the scene loads: playOnCreate starts the music during loading, and a
    // source without a system plays nothing.
    AudioSystem audio(world, AudioDevice::Mode::Headless);
    world.LoadSceneNow("Sounds");

    auto* music = world.FindPath("/Music")->Get<AudioSource>();
    auto* effects = world.FindPath("/Effects")->Get<AudioSource>();
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->Name(), "theme");
    EXPECT_NEAR(music->clip()->Length(), 1.0, 1e-6);
    EXPECT_TRUE(music->sounding());
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    ASSERT_NE(effects->clip(), nullptr);
    EXPECT_EQ(effects->clip()->Name(), "blip");
    EXPECT_FALSE(effects->sounding());
    // Leaving the clip out is allowed and gives null, unlike a name that cannot be found.
    EXPECT_EQ(world.FindPath("/Silent")->Get<AudioSource>()->clip(), nullptr);

    // Play and Stop are callable from data.
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    type->FindOperation("Play")->call(*effects, {});
    EXPECT_TRUE(effects->sounding());
    // 0.25 s at pitch 2 is 7.5 frames, so the sound is still there after seven and ends within the
    // eighth.
    for (int frame = 0; frame < 7; ++frame) world.Step(kFrame);
    EXPECT_TRUE(effects->sounding());
    world.Step(kFrame);
    EXPECT_FALSE(effects->sounding()) << "0.25 s at pitch 2 is 8 frames";
    EXPECT_TRUE(music->sounding());
    type->FindOperation("Stop")->call(*music, {});
    EXPECT_FALSE(music->sounding());

    const nlohmann::json dumped = engine::StateDump::WriteObject(*world.FindPath("/Effects"));
    // The dump writes the clip as the name a scene would use. dump() without an indent puts no
    // space after the colon, which the search text relies on.
    EXPECT_NE(dumped.dump().find(R"("clip":"blip")"), std::string::npos) << dumped.dump();
}

struct BadClip {
    const char* name;
    // Null means that no file is written, and `contents` is then ignored.
    const char* file;  // written under the asset folder when given
    std::string contents;
    // A part of the message peculiar to this case; the scene path and the quoted value are checked
    // for every case.
    std::string expected;
};

class AudioSourceBadClip : public AudioSourceData, public ::testing::WithParamInterface<BadClip> {};

TEST_P(AudioSourceBadClip, RefusesTheSceneNamingFilePathAndValue) {
    const BadClip c = GetParam();
    if (c.file) assets.Write(c.file, c.contents);
    // The name is pasted into the JSON unescaped, so a case must not use quotes or backslashes.
    // The bad clip sits in the second component of the second object, so that both indices in the
    // message are tested.
    assets.Scene("Broken", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
        {"type": "AudioSource", "volume": 0.5}, {"type": "AudioSource", "clip": ")" +
                               std::string(c.name) + R"("}]}]})");
    World world(assets.Settings());
    AudioSystem audio(world, AudioDevice::Mode::Headless);
    try {
        world.LoadSceneNow("Broken");
        // Reached only if nothing was thrown; FAIL also returns, so the check after the catch is
        // skipped.
        FAIL() << "the scene loaded";
    } catch (const engine::LoadError& e) {
        const std::string message = e.what();
        // Indices count from zero, so object B and its second source are both 1.
        EXPECT_NE(message.find("Broken.json: /objects/1/components/1/clip: "), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("got \"") + c.name + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // Object A and B's first source were valid, yet nothing of the scene may remain: it loads
    // whole or not at all.
    EXPECT_TRUE(world.roots().empty());
}

// A name with no file, a file that is not a valid WAV, whose path must be reported, and a relative
// path, which is treated as an unknown name. Tests are named by index because the last name has
// characters gtest does not allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceBadClip,
    ::testing::Values(BadClip{"nowhere", nullptr, "", "no clip named \"nowhere\""},
                      BadClip{"broken", "sounds/broken.wav", "RIFF....WAVEjunk", "sounds/broken.wav"},
                      BadClip{"../scenes/Broken", nullptr, "", "no clip named"}),
    [](const ::testing::TestParamInfo<BadClip>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
