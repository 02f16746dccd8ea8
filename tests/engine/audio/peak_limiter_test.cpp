// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

using engine::PeakLimiter;
constexpr int kLag = PeakLimiter::kLookaheadFrames;

// A mono signal as stereo frames, pushed through in blocks of awkward sizes as a device asks.
std::vector<float> Limit(const std::vector<float>& mono, PeakLimiter& limiter) {
    std::vector<float> stereo;
    for (float sample : mono) stereo.insert(stereo.end(), {sample, -sample});
    for (size_t at = 0; at < mono.size();) {
        const int block = std::min<int>(333, static_cast<int>(mono.size() - at));
        limiter.Process(stereo.data() + 2 * at, block);
        at += static_cast<size_t>(block);
    }
    std::vector<float> left;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        EXPECT_EQ(stereo[i + 1], -stereo[i]) << "both channels take one gain";
        left.push_back(stereo[i]);
    }
    return left;
}

std::vector<float> Sine(double hertz, double seconds, double amplitude, double silenceFirst = 0) {
    std::vector<float> out(static_cast<size_t>(silenceFirst * engine::kMixRate));
    for (int i = 0; i < static_cast<int>(seconds * engine::kMixRate); ++i)
        out.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / engine::kMixRate)));
    return out;
}

TEST(PeakLimiter, UnderTheCeilingTheMixComesOutUntouchedOneLookaheadLater) {
    PeakLimiter limiter;
    const std::vector<float> in = Sine(440, 0.5, 0.85);
    const std::vector<float> out = Limit(in, limiter);
    for (int i = 0; i < kLag; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (size_t i = kLag; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - kLag]) << i;
}

struct LoudCase {
    const char* name;
    std::vector<float> signal;
    bool tone = false;  // a tone turned down touches the ceiling only round its crests
};

// However loud the sum, no sample passes the ceiling, and the waveform is turned down, not cut:
// only the very top of a peak reaches the ceiling (a clamp, or a limiter that only reacts,
// flattens every sample of a rising edge there).
TEST(PeakLimiter, NoSamplePassesTheCeilingAndPeaksAreNotFlattened) {
    std::vector<float> step(4800, 0.5f);
    step.resize(48000, 3.0f);
    std::vector<float> clicks(48000, 0.1f);
    for (size_t i = 0; i < clicks.size(); i += 997) clicks[i] = 6.0f;
    const LoudCase cases[] = {
        {"eight voices at full scale", std::vector<float>(48000, 8.0f)},
        {"a step up from a bed", step},
        {"a boom after silence", Sine(40, 1.0, 2.5, 0.2), true},
        {"a bright tone", Sine(2900, 0.5, 1.7), true},
        {"lone clicks over a bed", clicks},
    };
    for (const LoudCase& c : cases) {
        PeakLimiter limiter;
        const std::vector<float> out = Limit(c.signal, limiter);
        int atCeiling = 0;
        for (float sample : out) {
            ASSERT_LE(std::fabs(sample), PeakLimiter::kCeiling) << c.name;
            atCeiling += std::fabs(sample) > PeakLimiter::kCeiling * 0.9999f;
        }
        // Clamped, these tones would sit at the ceiling most of the time.
        if (c.tone) { EXPECT_LT(atCeiling, static_cast<int>(out.size() / 20)) << c.name; }
        if (&c == &cases[1]) {
            for (int i = 4800; i < 4800 + kLag - 1; ++i) ASSERT_GT(out[i], out[i + 1]) << "the bed eases down first: " << i;
        }
    }
}

TEST(PeakLimiter, TheLevelComesBackOverTheReleaseTime) {
    PeakLimiter limiter;
    std::vector<float> in = Sine(200, 0.2, 4.0);
    const size_t quietFrom = in.size();
    const std::vector<float> quiet = Sine(200, 3.0, 0.5);
    in.insert(in.end(), quiet.begin(), quiet.end());
    const std::vector<float> out = Limit(in, limiter);
    auto gainAt = [&](double seconds) {
        // At a crest of the quiet tone, where the ratio is well defined.
        size_t i = quietFrom + static_cast<size_t>(seconds * engine::kMixRate);
        while (std::fabs(in[i - kLag]) < 0.49f) ++i;
        return out[i] / in[i - kLag];
    };
    EXPECT_LT(gainAt(0.05), 0.5f) << "still held down just after the burst";
    EXPECT_GT(gainAt(0.3), gainAt(0.05));
    EXPECT_LT(gainAt(0.3), 0.95f) << "released over time, not at once";
    for (size_t i = quietFrom + static_cast<size_t>(2.6 * engine::kMixRate); i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i - kLag]) << "whole again after the release: " << i;
}

}  // namespace
