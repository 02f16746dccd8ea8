#include "engine/audio/bus_compressor.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio_test_support.h"
#include "engine/audio/mixer.h"

namespace {

using engine::BusCompressor;
using engine::kMixRate;

// `seconds` of a constant level through the compressor; the last frame's left sample.
float Settle(BusCompressor& compressor, float level, double seconds) {
    std::vector<float> block(512, level);
    float last = 0;
    for (int done = 0; done < seconds * kMixRate; done += 256) {
        std::fill(block.begin(), block.end(), level);
        compressor.Process(block.data(), 256);
        last = block[510];
    }
    return last;
}

TEST(BusCompressorTest, UnderTheThresholdNothingChangesAboveItThreeDecibelsInGiveOneOut) {
    BusCompressor compressor;
    EXPECT_EQ(Settle(compressor, 0.09f, 1), 0.09f) << "exactly as it went in";
    // 0.8 is 18 dB over the threshold: 6 dB over it comes out, 0.2.
    EXPECT_NEAR(Settle(compressor, 0.8f, 0.05), 0.2f, 0.002f) << "within the attack's few milliseconds";
    EXPECT_NEAR(Settle(compressor, 0.4f, 2), 0.1f * 1.5874f, 0.002f) << "12 dB over gives 4";
    // Back under the threshold the level returns over the release.
    BusCompressor quiet;
    Settle(quiet, 0.8f, 0.05);
    EXPECT_LT(Settle(quiet, 0.05f, 0.05), 0.049f) << "still held down just after the blast";
    EXPECT_FLOAT_EQ(Settle(quiet, 0.05f, 3), 0.05f);
}

TEST(BusCompressorTest, TheMixerEvensOutTheEffectsAloneAndLetsTheMainSumPass) {
    const engine::AudioClip loud = audio_test::Constant(kMixRate, 0.8f, 0.8f);
    const engine::AudioClip music = audio_test::Constant(kMixRate, 0.05f, 0.05f);
    engine::Mixer mixer;
    engine::VoiceSettings effect;
    effect.bus = engine::Bus::Effects;
    mixer.Play(&loud, effect);
    mixer.Play(&music, {});
    std::vector<float> out(2 * 4800);
    mixer.Mix(out.data(), 4800);
    EXPECT_NEAR(out[2 * 4799], 0.2f + 0.05f, 0.003f) << "the effect brought to 0.2, the music added as it is";
}

}  // namespace
