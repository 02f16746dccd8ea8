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

void PeakLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = stereo + 2 * i;
        if (gain_ < 1.0) {
            gain_ += (1.0 - gain_) * kRelease;
            if (gain_ > kWholeGain) gain_ = 1.0;
        }
        const double peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        if (gain_ == 1.0) continue;
        frame[0] = static_cast<float>(frame[0] * gain_);
        frame[1] = static_cast<float>(frame[1] * gain_);
    }
}

}  // namespace engine
