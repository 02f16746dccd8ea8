// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

// The share of the way back to full level made each frame: a time constant of kReleaseSeconds.
const double kRelease = 1.0 - std::exp(-1.0 / (PeakLimiter::kReleaseSeconds * kMixRate));
// Close enough to 1 to be 1: the release would otherwise creep towards it for ever.
constexpr double kWholeGain = 1.0 - 1e-6;

}  // namespace

double PeakLimiter::Needed(const float* frame) {
    const double peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    return peak > kCeiling ? kCeiling / peak : 1.0;
}

// The gain for the frame leaving now is the average of the window minimums that cover it, each
// of which is at most what that frame needs, so it never passes the ceiling; the average turns
// the drop into a ramp over the lookahead instead of a step.
void PeakLimiter::Step(const float* frame, float* out) {
    const float left = delayed_[2 * at_], right = delayed_[2 * at_ + 1];
    const double leaving = needed_[at_];
    delayed_[2 * at_] = frame[0];
    delayed_[2 * at_ + 1] = frame[1];
    needed_[at_] = Needed(frame);
    // Over the leaving frame and the lookahead after it: every window kept covers the leaving frame.
    const double lowest = std::min(leaving, *std::min_element(needed_.begin(), needed_.end()));
    lowestSum_ += lowest - lowest_[at_];
    lowest_[at_] = lowest;
    at_ = at_ + 1 == kLookaheadFrames ? 0 : at_ + 1;

    const double ramp = lowestSum_ / kLookaheadFrames;
    gain_ = std::min({ramp, gain_ + (1.0 - gain_) * kRelease, leaving});
    if (gain_ > kWholeGain) gain_ = 1.0;
    out[0] = gain_ == 1.0 ? left : static_cast<float>(left * gain_);
    out[1] = gain_ == 1.0 ? right : static_cast<float>(right * gain_);
}

void PeakLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = stereo + 2 * i;
        const float in[2] = {frame[0], frame[1]};
        Step(in, frame);
    }
}

}  // namespace engine
