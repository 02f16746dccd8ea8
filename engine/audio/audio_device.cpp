// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

void Callback(void* device, Uint8* stream, int bytes) {
    static_cast<AudioDevice*>(device)->Pull(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float) * kMixChannels));
}

void FallBack(const char* what) {
    Log::Warning(std::string("audio: ") + what + " (" + SDL_GetError() + "), sounds keep time silently");
}

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, Mode mode) : mixer_(mixer) {
    if (mode == Mode::Headless) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        FallBack("no audio driver");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 512;  // about 11 ms: a shot is heard with its muzzle flash
    want.callback = Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays in its format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        FallBack("cannot open the audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    // Returns only once the callback has finished, so the mixer is free to go after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Tick(double seconds) {
    if (!IsHeadless()) return;
    if (recording_.IsOpen()) RecordTick(seconds);
    else if (!paused_) mixer_.Advance(seconds);
}

void AudioDevice::Pull(float* out, int frames) {
    mixer_.Mix(out, frames);
    limiter_.Process(out, frames);
}

bool AudioDevice::Record(const std::string& path) {
    if (!IsHeadless()) {
        Log::Error("audio: only a headless run records its sound to " + path);
        return false;
    }
    return recording_.Open(path);
}

void AudioDevice::RecordTick(double seconds) {
    if (!(seconds > 0.0)) return;
    // Whole frames up to the time reached so far, so ticks that are no whole number of frames
    // (1/60 s is exactly 800) add up without drift.
    recordedSeconds_ += seconds;
    const long long until = std::llround(recordedSeconds_ * kMixRate);
    const int frames = static_cast<int>(until - recordedFrames_);
    if (frames <= 0) return;
    recordedFrames_ = until;
    const size_t samples = static_cast<size_t>(frames) * kMixChannels;
    if (block_.size() < samples) block_.resize(samples);
    if (paused_) std::fill_n(block_.begin(), samples, 0.0f);
    else Pull(block_.data(), frames);
    recording_.Write(block_.data(), frames);
}

void AudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine
