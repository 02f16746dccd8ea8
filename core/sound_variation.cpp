// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound_variation.h"

#include <array>

#include "core/audio_channels.h"

namespace Kite {
namespace {
struct Step {
    float pitch, volume;
};
// Seven steps: within about a semitone either way, and from full loudness down by 3 dB.
constexpr std::array<Step, 7> kCycle{{{1.0f, 1.0f},
                                      {0.95f, 0.78f},
                                      {1.04f, 0.88f},
                                      {0.97f, 0.72f},
                                      {1.06f, 0.92f},
                                      {0.93f, 0.8f},
                                      {1.02f, 0.74f}}};
}  // namespace

engine::AudioSource* SoundVariation::Play(engine::World& world, const Sound& sound, float pan) {
    const Step& step = kCycle[_next];
    _next = (_next + 1) % kCycle.size();
    return AudioChannels::Play(world, sound.clip, sound.volume * step.volume, pan, sound.pitch * step.pitch);
}

}  // namespace Kite
