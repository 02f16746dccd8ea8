// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "audio_test_support.h"

namespace {

using engine::AudioClip;
using engine::Mixer;
using engine::VoiceId;
using engine::VoiceSettings;
using audio_test::Constant;
using audio_test::LogCapture;
using audio_test::Tone;
using audio_test::ZeroCrossings;

// Checks how the mixer times, scales and sums its voices, with clips whose output can be worked
// out by hand. A test plays clips into its own Mixer, then moves time either with Advance, which
// takes seconds and yields no samples, or with Render, which mixes frames into a buffer. Both move
// the same voice positions, so IsPlaying and Position can be checked after either. Timing tests
// stop a little before and a little after an expected end, so rounding cannot decide the result.
// The last test calls the mixer from two threads at once.
constexpr double kFrame = 1.0 / 60.0;

std::vector<float> Render(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);  // Mix must overwrite, not add
    mixer.Mix(out.data(), frames);
    return out;
}

VoiceSettings Pitched(float pitch, bool mute = false, bool loop = false) {
    VoiceSettings settings;
    settings.pitch = pitch;
    settings.mute = mute;
    settings.loop = loop;
    return settings;
}

struct TimingCase {
    float pitch;
    bool mute;
    // Clip length over pitch: the one-second clip at pitch 1.25 ends after 1 / 1.25 = 0.8 s.
    double expectedSeconds;
};

class MixerTiming : public ::testing::TestWithParam<TimingCase> {};

// Headless runs see sounds end when they would on a device: length / pitch, muted or not.
TEST_P(MixerTiming, VoicePlaysForLengthOverPitch) {
    const TimingCase c = GetParam();
    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);  // one second
    Mixer mixer;
    const VoiceId id = mixer.Play(&clip, Pitched(c.pitch, c.mute));
    ASSERT_TRUE(id.IsValid());

    double elapsed = 0.0;
    // Steps whole frames while the next one still lands over 5 ms before the end. For 0.5 s the
    // limit is 0.495, so it stops after 29 frames at 0.4833 s.
    while (elapsed + kFrame < c.expectedSeconds - 0.005) {
        mixer.Advance(kFrame);
        elapsed += kFrame;
    }
    EXPECT_TRUE(mixer.IsPlaying(id)) << "at " << elapsed << " s";
    // Position counts seconds of the clip, not of elapsed time: 0.4833 s at pitch 2 is 0.9667 s
    // into it.
    EXPECT_NEAR(mixer.Position(id), elapsed * c.pitch, 1e-9);
    // One last step to 5 ms past the end, whatever part of a frame remains.
    mixer.Advance(c.expectedSeconds - elapsed + 0.005);
    EXPECT_FALSE(mixer.IsPlaying(id)) << "at " << c.expectedSeconds + 0.005 << " s";
    // An ended voice reports position zero, not the clip's length.
    EXPECT_EQ(mixer.Position(id), 0.0);
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerTiming,
                         ::testing::Values(TimingCase{1.0f, false, 1.0}, TimingCase{2.0f, false, 0.5},
                                           TimingCase{2.0f, true, 0.5}, TimingCase{0.5f, false, 2.0},
                                           TimingCase{0.5f, true, 2.0}, TimingCase{1.25f, false, 0.8}));

TEST(Mixer, LoopKeepsPlayingAndFinishesItsPassWhenReleased) {
    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    const VoiceId id = mixer.Play(&clip, Pitched(1.5f, false, true));
    for (int frame = 0; frame < 612; ++frame) mixer.Advance(kFrame);  // 10.2 s, 15.3 passes
    ASSERT_TRUE(mixer.IsPlaying(id));
    // 10.2 s at pitch 1.5 covers 15.3 s of clip, and Position counts within the current pass,
    // hence 0.3. The tolerance leaves room for rounding over 612 steps.
    EXPECT_NEAR(mixer.Position(id), 0.3, 1e-6);

    mixer.SetLoop(id, false);
    // Clearing the loop lets the current pass run out: 0.7 s of clip at pitch 1.5 takes 0.467 s.
    // The two steps land 10 ms before and after that.
    mixer.Advance(0.7 / 1.5 - 0.01);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, PitchChangedMidwayRescalesTheRemainingTime) {
    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    const VoiceId id = mixer.Play(&clip, {});
    mixer.Advance(0.5);
    mixer.SetPitch(id, 2.0f);
    // Half a second of clip is left, which pitch 2 plays in 0.25 s. The voice must live at 0.24
    // and be gone at 0.26.
    mixer.Advance(0.24);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, NonPositivePitchFreezesTheVoiceSilently) {
    const AudioClip clip = Constant(engine::kMixRate, 0.5f, 0.5f);
    // NaN is listed because a plain `pitch <= 0` test is false for it.
    for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(pitch);
        Mixer mixer;
        const VoiceId id = mixer.Play(&clip, Pitched(pitch));
        mixer.Advance(100.0);
        for (float sample : Render(mixer, 512)) ASSERT_EQ(sample, 0.0f);
        // A frozen voice still counts as playing and has not moved after 100 s.
        EXPECT_TRUE(mixer.IsPlaying(id));
        EXPECT_EQ(mixer.Position(id), 0.0);

        // The voice thaws from the start, so it needs the clip's full second: alive at 0.99, ended
        // at 1.01.
        mixer.SetPitch(id, 1.0f);
        mixer.Advance(0.99);
        EXPECT_TRUE(mixer.IsPlaying(id));
        mixer.Advance(0.02);
        EXPECT_FALSE(mixer.IsPlaying(id));
    }
}

TEST(Mixer, RefusesPlaysBeyondTheVoiceCapWithoutCuttingAndLogsOnce) {
    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    LogCapture log;
    std::vector<VoiceId> ids;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ids.push_back(mixer.Play(&clip, {}));
    for (VoiceId id : ids) ASSERT_TRUE(id.IsValid());
    // Filling the mixer exactly to the cap is no reason for a warning.
    EXPECT_TRUE(log.lines.empty());

    EXPECT_FALSE(mixer.Play(&clip, {}).IsValid());
    EXPECT_FALSE(mixer.Play(&clip, {}).IsValid());
    // Two refusals, one warning, so a game that keeps playing sounds at the cap does not flood the
    // log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(mixer.PlayingCount(), Mixer::kMaxVoices);
    for (VoiceId id : ids) EXPECT_TRUE(mixer.IsPlaying(id));

    // The freed slot is reused; the old id must not reach the new voice.
    mixer.Stop(ids[10]);
    // The other voices still play, so the slot just freed is the one available.
    const VoiceId fresh = mixer.Play(&clip, {});
    ASSERT_TRUE(fresh.IsValid());
    EXPECT_FALSE(fresh == ids[10]);
    EXPECT_FALSE(mixer.IsPlaying(ids[10]));
    mixer.Stop(ids[10]);
    mixer.SetPitch(ids[10], 0.0f);
    // Longer than the clip's one second at pitch 1, so an untouched voice has ended by now.
    mixer.Advance(1.5);
    EXPECT_FALSE(mixer.IsPlaying(fresh));  // ended normally, so the stale SetPitch did not freeze it
}

TEST(Mixer, MissingOrEmptyClipPlaysNothingQuietly) {
    const AudioClip empty("empty", {});
    Mixer mixer;
    LogCapture log;
    EXPECT_FALSE(mixer.Play(nullptr, {}).IsValid());
    // Looping is the harder case for an empty clip: it has no length to wrap round.
    EXPECT_FALSE(mixer.Play(&empty, Pitched(1.0f, false, true)).IsValid());
    EXPECT_FALSE(mixer.IsPlaying(VoiceId{}));
    mixer.Advance(1.0);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Mixer, StopClipEndsOnlyThatClipsVoices) {
    const AudioClip released = Constant(engine::kMixRate, 0.1f, 0.1f);
    // Same samples and same name as `released`, so StopClip has to go by which clip object it is
    // given, not by its contents.
    const AudioClip kept = Constant(engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    const VoiceId a = mixer.Play(&released, {});
    const VoiceId b = mixer.Play(&released, Pitched(1.0f, false, true));
    const VoiceId c = mixer.Play(&kept, {});
    mixer.StopClip(&released);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(c));
    mixer.StopAll();
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

struct GainCase {
    // Inputs are pan and the two volumes; left and right below are the output expected from a clip
    // holding 0.4 and 0.2.
    float pan, volume, volumeScale;
    bool mute;
    float left, right;
};

class MixerGain : public ::testing::TestWithParam<GainCase> {};

// Pan turns down the far side and leaves the near one alone: 0.5 halves the left 0.4 to 0.2 and
// keeps the right at 0.2. Values outside the range are clamped, so pan -7 acts as -1 and volume 3
// as 1. With pan -0.5 and scale 0.25 the right comes to 0.2 * 0.5 * 0.25 = 0.025.
TEST_P(MixerGain, PanIsABalanceAndVolumesMultiply) {
    const GainCase c = GetParam();
    const AudioClip clip = Constant(4096, 0.4f, 0.2f);
    Mixer mixer;
    VoiceSettings settings;
    settings.pan = c.pan;
    settings.volume = c.volume;
    settings.volumeScale = c.volumeScale;
    settings.mute = c.mute;
    const VoiceId id = mixer.Play(&clip, settings);
    const std::vector<float> out = Render(mixer, 1024);
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_NEAR(out[i], c.left, 1e-6) << "frame " << i / 2;
        ASSERT_NEAR(out[i + 1], c.right, 1e-6) << "frame " << i / 2;
    }
    // The position moves by the frames mixed, in the muted case too.
    EXPECT_NEAR(mixer.Position(id), 1024.0 / engine::kMixRate, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerGain,
                         ::testing::Values(GainCase{0.0f, 1.0f, 1.0f, false, 0.4f, 0.2f},
                                           GainCase{-1.0f, 1.0f, 1.0f, false, 0.4f, 0.0f},
                                           GainCase{1.0f, 1.0f, 1.0f, false, 0.0f, 0.2f},
                                           GainCase{0.5f, 1.0f, 1.0f, false, 0.2f, 0.2f},
                                           GainCase{-7.0f, 1.0f, 1.0f, false, 0.4f, 0.0f},
                                           GainCase{0.0f, 0.5f, 0.5f, false, 0.1f, 0.05f},
                                           GainCase{-0.5f, 1.0f, 0.25f, false, 0.1f, 0.025f},
                                           GainCase{0.0f, 3.0f, 1.0f, false, 0.4f, 0.2f},
                                           GainCase{0.0f, 1.0f, 1.0f, true, 0.0f, 0.0f}));

TEST(Mixer, SettersChangeAPlayingVoice) {
    const AudioClip clip = Constant(4096, 0.4f, 0.4f);
    Mixer mixer;
    const VoiceId id = mixer.Play(&clip, {});
    mixer.SetPan(id, 1.0f);
    mixer.SetVolume(id, 0.5f);
    std::vector<float> out = Render(mixer, 64);
    // The very first sample already has the new pan and volume, with no fade from the old ones.
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    mixer.SetMute(id, true);
    out = Render(mixer, 64);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // Both renders count, 64 + 64 frames, though the second was muted.
    EXPECT_NEAR(mixer.Position(id), 128.0 / engine::kMixRate, 1e-12);
}

TEST(Mixer, PitchTwoDoublesTheFrequency) {
    const AudioClip clip = Tone(500.0, 1.0);
    const int frames = engine::kMixRate / 10;  // 50 periods at pitch 1: 100 crossings
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        Mixer mixer;
        mixer.Play(&clip, Pitched(pitch));
        const std::vector<float> out = Render(mixer, frames);
        // The margin of 2 covers crossings that fall at the edges of the buffer.
        EXPECT_NEAR(ZeroCrossings(out, 0), 100 * pitch, 2) << "pitch " << pitch;
        EXPECT_NEAR(ZeroCrossings(out, 1), 100 * pitch, 2) << "pitch " << pitch;
    }
}

TEST(Mixer, InterpolatesBetweenFrames) {
    // Four stereo frames, left 0, 0.5, 1, 0.5, with the right mirrored so that swapped channels
    // show up.
    const AudioClip ramp("ramp", {0.0f, 0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.5f, -0.5f});
    Mixer mixer;
    const VoiceId id = mixer.Play(&ramp, Pitched(0.5f));
    const std::vector<float> out = Render(mixer, 10);
    // Pitch 0.5 moves half a clip frame per output frame, so odd entries are midpoints. Entry 7
    // sits at 3.5, past the last frame, and fades halfway from 0.5 to silence; entries 8 and 9 lie
    // beyond the end.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], -expected[i]) << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, TwoVoicesSumPastFullScale) {
    const AudioClip low = Tone(300.0, 0.5, 0.3f);
    const AudioClip high = Tone(1100.0, 0.5, 0.3f);
    VoiceSettings right;
    right.pan = 0.6f;
    // Each clip gets a fresh mixer, so its voice starts at frame 0 just as it does in `both`, and
    // the buffers can be compared sample by sample.
    auto solo = [&](const AudioClip& clip, const VoiceSettings& settings) {
        Mixer mixer;
        mixer.Play(&clip, settings);
        return Render(mixer, 2000);
    };
    const std::vector<float> a = solo(low, {}), b = solo(high, right);
    Mixer both;
    both.Play(&low, {});
    both.Play(&high, right);
    const std::vector<float> sum = Render(both, 2000);
    for (size_t i = 0; i < sum.size(); ++i) ASSERT_NEAR(sum[i], a[i] + b[i], 1e-6) << i;

    // Keeping the sum under full scale is the device's limiter's work, not the mixer's.
    const AudioClip loud = Constant(256, 0.8f, -0.8f);
    Mixer over;
    over.Play(&loud, {});
    over.Play(&loud, {});
    const std::vector<float> out = Render(over, 16);
    EXPECT_FLOAT_EQ(out[0], 1.6f);
    EXPECT_FLOAT_EQ(out[1], -1.6f);
}

TEST(Mixer, OneShotEndsInsideABufferAndALoopWraps) {
    std::vector<float> samples;
    // No two frames share a value, so a skipped or repeated frame shows. Pitch 1 lands on whole
    // frames, which is why exact comparison works.
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {i / 100.0f, -i / 100.0f});
    const AudioClip clip("ramp", samples);

    Mixer mixer;
    const VoiceId once = mixer.Play(&clip, {});
    std::vector<float> out = Render(mixer, 256);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out[2 * i], samples[2 * i]) << i;
    // The rest of the buffer must be written as silence, not left at Render's 99.
    for (int i = 100; i < 256; ++i) ASSERT_EQ(out[2 * i], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(once));

    const VoiceId looped = mixer.Play(&clip, Pitched(1.0f, false, true));
    out = Render(mixer, 256);
    // Compares each frame with the one 100 later, a clip length on, across the wraps at 100 and
    // 200.
    for (int i = 0; i + 100 < 256; ++i) {
        ASSERT_EQ(out[2 * i + 200], out[2 * i]) << i;
        ASSERT_EQ(out[2 * i + 201], out[2 * i + 1]) << i;
    }
    EXPECT_TRUE(mixer.IsPlaying(looped));
    // 256 frames are two passes of 100 and 56 frames of a third.
    EXPECT_NEAR(mixer.Position(looped), 56.0 / engine::kMixRate, 1e-12);
}

// Run under a thread sanitizer this is what shows a race between the audio thread and the game.
TEST(Mixer, GameThreadCallsWhileTheAudioThreadMixes) {
    // Short enough that voices also end by themselves on the audio thread while the loop below
    // works on them.
    const AudioClip clip = Tone(440.0, 0.05);
    Mixer mixer;
    LogCapture log;  // the voices fill up on the way
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 256);
        while (!done) mixer.Mix(buffer.data(), 256);
    });
    std::vector<VoiceId> ids;
    for (int i = 0; i < 2000; ++i) {
        VoiceSettings settings;
        settings.pitch = 0.5f + (i % 7) * 0.3f;
        settings.loop = i % 5 == 0;
        ids.push_back(mixer.Play(&clip, settings));
        // ids[i / 2] is mostly an older id, whose voice may have ended, been stopped or been
        // refused; the setters have to accept such ids.
        mixer.SetPan(ids[i / 2], (i % 3) - 1.0f);
        mixer.IsPlaying(ids[i / 3]);
        if (i % 4 == 0) mixer.Stop(ids[i / 2]);
        if (i % 500 == 0) mixer.StopClip(&clip);
    }
    // Must be set before the join, or the thread's loop would never end.
    done = true;
    audio.join();
    mixer.StopAll();
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

}  // namespace
