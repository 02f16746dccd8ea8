#include "engine/audio/bus_compressor.h"

#include <gtest/gtest.h>

#include <cmath>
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

// What a steady level comes out as: over the threshold it grows by 1/kRatio of the decibels.
float Compressed(float level) {
    const float over = level / BusCompressor::kThreshold;
    return over <= 1 ? level : BusCompressor::kThreshold * std::pow(over, 1 / BusCompressor::kRatio);
}

TEST(BusCompressorTest, UnderTheThresholdNothingChangesAboveItTheDecibelsOverShrinkByTheRatio) {
    BusCompressor compressor;
    EXPECT_EQ(Settle(compressor, 0.12f, 1), 0.12f) << "exactly as it went in";
    EXPECT_NEAR(Settle(compressor, 0.8f, 0.05), Compressed(0.8f), 0.002f) << "within the attack's few milliseconds";
    EXPECT_NEAR(Compressed(0.8f), 0.264f, 0.001f) << "16 dB over the threshold come out as 6.4";
    EXPECT_NEAR(Settle(compressor, 0.4f, 2), Compressed(0.4f), 0.002f);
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
    EXPECT_NEAR(out[2 * 4799], Compressed(0.8f) + 0.05f, 0.003f) << "the effect evened out, the music added as it is";
}

}  // namespace
