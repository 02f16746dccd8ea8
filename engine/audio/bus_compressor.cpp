#include "engine/audio/bus_compressor.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

// The share of the way to a new level made each frame: time constants of the attack and release.
const double kAttack = 1.0 - std::exp(-1.0 / (BusCompressor::kAttackSeconds * kMixRate));
const double kRelease = 1.0 - std::exp(-1.0 / (BusCompressor::kReleaseSeconds * kMixRate));
// Above the threshold the output grows by 1/kRatio of what the input does, in decibels.
const double kSlope = 1.0 - 1.0 / BusCompressor::kRatio;

}  // namespace

void BusCompressor::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float* frame = stereo + 2 * i;
        const double peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        level_ += (peak - level_) * (peak > level_ ? kAttack : kRelease);
        gain_ = level_ > kThreshold ? std::pow(kThreshold / level_, kSlope) : 1.0;
        frame[0] = static_cast<float>(frame[0] * gain_);
        frame[1] = static_cast<float>(frame[1] * gain_);
    }
}

}  // namespace engine
