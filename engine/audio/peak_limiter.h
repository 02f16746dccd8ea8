// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

namespace engine {

// The output stage: keeps every sample at or under kCeiling however many loud sounds meet. It
// looks kLookaheadFrames ahead, so the level is already on its way down when a peak arrives
// and a waveform is never flattened the way clipping (or a limiter that only reacts) does;
// the level comes back over kReleaseSeconds. A signal that never passes the ceiling comes out
// exactly as it went in, kLookaheadFrames later. Turning the whole mix down together keeps
// the balance of what is playing: a nuke pushes the music back for a moment.
class PeakLimiter {
public:
    static constexpr float kCeiling = 0.891f;      // -1 dBFS
    static constexpr int kLookaheadFrames = 72;    // 1.5 ms at the mix rate
    static constexpr double kReleaseSeconds = 0.15;

    // Limits `frames` interleaved stereo frames in place (delayed by the lookahead).
    void Process(float* stereo, int frames);

private:
    // The gain that would bring one frame under the ceiling, 1 when it is under already.
    static double Needed(const float* frame);
    void Step(const float* frame, float* out);

    // Frames waiting to go out, with the gain each of them needs, in a ring.
    std::array<float, 2 * kLookaheadFrames> delayed_{};
    std::array<double, kLookaheadFrames> needed_ = [] {
        std::array<double, kLookaheadFrames> ones{};
        ones.fill(1.0);
        return ones;
    }();
    // The lowest needed gain over each lookahead window, its last kLookaheadFrames values.
    std::array<double, kLookaheadFrames> lowest_ = needed_;
    double lowestSum_ = kLookaheadFrames;
    int at_ = 0;
    double gain_ = 1.0;
};

}  // namespace engine
