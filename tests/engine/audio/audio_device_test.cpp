#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio_test_support.h"
#include "engine/audio/mixer.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::Mixer;
using audio_test::Constant;
using audio_test::LogCapture;

// Sets SDL's audio driver for one test and puts the old value back.
class DriverOverride {
public:
    explicit DriverOverride(const char* driver) {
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
    std::optional<std::string> _old;
};

TEST(AudioDevice, HeadlessKeepsTimeFromTicksWithoutTouchingSdl) {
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
    device.Tick(0.8);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioDevice, FallsBackToHeadlessWhenNoDriverWorks) {
    DriverOverride driver("no-such-driver");
    Mixer mixer;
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
        while (mixer.Position(id) == 0.0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(mixer.Position(id), 0.0);
        EXPECT_LT(mixer.Position(id), 5.0);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), before);
}

}  // namespace
