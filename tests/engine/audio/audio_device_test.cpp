// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/mixer.h"
#include "engine/audio/peak_limiter.h"
#include "tests/support/temp_assets.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::Mixer;
using audio_test::Constant;
using audio_test::LogCapture;

// Sets SDL's audio driver for one test and puts the old value back.
class DriverOverride {
public:
    // SDL reads this variable when its audio starts, so the override must be in place before the
    // AudioDevice is built.
    explicit DriverOverride(const char* driver) {
        // The old value is copied into a string because the setenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (_old)
            ::setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty means the variable was not set, and the destructor then unsets it instead of leaving
    // an empty value behind.
    std::optional<std::string> _old;
};

TEST(AudioDevice, HeadlessKeepsTimeFromTicksWithoutTouchingSdl) {
    // Compared with the state before, not with zero, so the test holds even if SDL audio is
    // already up in this process.
    const Uint32 before = SDL_WasInit(SDL_INIT_AUDIO);
    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    LogCapture log;
    AudioDevice device(mixer, AudioDevice::Mode::Headless);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), before);
    EXPECT_TRUE(device.IsHeadless());
    EXPECT_TRUE(log.lines.empty());

    const engine::VoiceId id = mixer.Play(&clip, {});
    device.Tick(0.25);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.25);
    device.SetPaused(true);
    device.Tick(10.0);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.25);
    device.SetPaused(false);
    // 0.25 + 0.8 passes the clip's one second, so the voice ends here; the ten paused seconds
    // added nothing.
    device.Tick(0.8);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

// What a recording holds is what a sound card would have been handed: the limited mix, frame
// after frame, silence while paused, and the voices ending when they would have anyway.
TEST(AudioDevice, HeadlessRecordingWritesWhatTheDeviceWouldPlay) {
    testing_support::TempAssets scratch;
    const std::string path = (scratch.root() / "run.wav").string();
    // Opposite signs left and right, so swapped channels would show in the recording.
    const AudioClip quiet = Constant(engine::kMixRate / 2, 0.25f, -0.25f);
    const AudioClip loud = Constant(engine::kMixRate / 2, 0.8f, 0.8f);
    Mixer mixer;
    {
        // The inner scope destroys the device before the file is loaded below.
        AudioDevice device(mixer, AudioDevice::Mode::Headless);
        ASSERT_TRUE(device.Record(path));
        const engine::VoiceId id = mixer.Play(&quiet, {});
        // 30 ticks of 1/60 s are the quiet clip's whole half second, so it ends just as the loud
        // pair starts.
        for (int frame = 0; frame < 30; ++frame) device.Tick(1.0 / 60.0);
        EXPECT_FALSE(mixer.IsPlaying(id));
        mixer.Play(&loud, {});
        mixer.Play(&loud, {});
        for (int frame = 0; frame < 30; ++frame) device.Tick(1.0 / 60.0);
        device.SetPaused(true);
        for (int frame = 0; frame < 6; ++frame) device.Tick(1.0 / 60.0);
    }
    const auto recording = AudioClip::Load(path);
    ASSERT_TRUE(recording);
    // 30 quiet, 30 loud and 6 paused ticks make 66, each worth 800 frames; paused ticks are
    // recorded too.
    ASSERT_EQ(recording->Frames(), 66 * 800);
    const float* samples = recording->Samples();
    const int lag = engine::PeakLimiter::kLookaheadFrames;
    // Samples are interleaved, so frame n sits at 2n and 2n + 1. The limiter delays the mix by its
    // lookahead: silence comes first, and the first quiet frame appears at frame `lag`.
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[2 * lag], 0.25f);
    EXPECT_EQ(samples[2 * lag + 1], -0.25f);
    EXPECT_EQ(samples[2 * 23999], 0.25f) << "untouched until the lookahead sees the loud pair";
    float loudest = 0.0f;
    // The loud pair enters at frame 24000 and leaves the delay `lag` frames later. Unlimited, it
    // would peak at 1.6.
    for (int i = 2 * (24000 + lag); i < 2 * 48000; ++i) loudest = std::max(loudest, samples[i]);
    EXPECT_FLOAT_EQ(loudest, engine::PeakLimiter::kCeiling) << "two voices of 0.8 meet under the ceiling";
    // Skips the first `lag` frames after the pause, where the delayed tail may still sound. ASSERT
    // stops at the first bad sample instead of reporting thousands.
    for (int i = 2 * (48000 + lag); i < 2 * 66 * 800; ++i) ASSERT_EQ(samples[i], 0.0f) << "paused: " << i;
}

TEST(AudioDevice, RecordingToAFolderThatIsNotThereSaysWhere) {
    Mixer mixer;
    LogCapture log;
    AudioDevice device(mixer, AudioDevice::Mode::Headless);
    EXPECT_FALSE(device.Record("/nonexistent/folder/run.wav"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("/nonexistent/folder/run.wav"), std::string::npos) << log.lines[0].second;
    device.Tick(0.5);  // and the run goes on, unrecorded
}

TEST(AudioDevice, FallsBackToHeadlessWhenNoDriverWorks) {
    DriverOverride driver("no-such-driver");
    Mixer mixer;
    // Must exist before the device, whose constructor logs the warning.
    LogCapture log;
    AudioDevice device(mixer);
    EXPECT_TRUE(device.IsHeadless());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogLevel::Warning);

    const AudioClip clip = Constant(engine::kMixRate, 0.1f, 0.1f);
    const engine::VoiceId id = mixer.Play(&clip, {});
    device.Tick(0.5);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.5);
}

TEST(AudioDevice, OpenDevicePullsTheMixerOnItsOwnClock) {
    DriverOverride driver("dummy");
    const Uint32 before = SDL_WasInit(SDL_INIT_AUDIO);
    // Ten seconds, so the clip cannot run out within the five-second wait below.
    const AudioClip clip = Constant(10 * engine::kMixRate, 0.1f, 0.1f);
    Mixer mixer;
    {
        LogCapture log;
        AudioDevice device(mixer);
        ASSERT_FALSE(device.IsHeadless()) << (log.lines.empty() ? "" : log.lines[0].second);
        EXPECT_TRUE(log.lines.empty());
        const engine::VoiceId id = mixer.Play(&clip, {});
        device.Tick(100.0);  // the device keeps time, so this must not skip the sound to its end
        EXPECT_TRUE(mixer.IsPlaying(id));

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Playback advances outside this thread, so the test polls until the position moves; the
        // deadline keeps a stalled device from hanging it.
        while (mixer.Position(id) == 0.0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(mixer.Position(id), 0.0);
        EXPECT_LT(mixer.Position(id), 5.0);
    }
    // Checked after the inner scope, once the device's destructor has given SDL audio back.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), before);
}

}  // namespace
