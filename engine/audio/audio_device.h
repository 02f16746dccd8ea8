// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/peak_limiter.h"
#include "engine/audio/wav_writer.h"

namespace engine {

class Mixer;

// The sound card side of the mixer: what it plays (or records) passes a PeakLimiter, so the
// mix never clips however many sounds meet. Without a usable device (or when asked to be headless) it
// plays nothing and keeps the mixer's clock from the frame time instead, so what a game sees of
// its sounds is the same either way. Opening never fails.
class AudioDevice {
public:
    enum class Mode { Device, Headless };

    // Mode::Headless never touches SDL's audio. The mixer must outlive the device.
    explicit AudioDevice(Mixer& mixer, Mode mode = Mode::Device);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsHeadless() const { return device_ == 0; }

    // Headless only: from now on each Tick mixes its time for real and appends it to a WAV
    // file, exactly what a device would have played (silence while paused). False, logged,
    // when the file cannot be made or the device is a real one.
    bool Record(const std::string& path);
    // Completes the recording's file; false, logged, when any of it could not be written.
    bool FinishRecording() { return recording_.Close(); }

    // Once a frame with the frame's time. Headless, this is what moves the voices on; with a
    // device its own clock does, and this does nothing.
    void Tick(double seconds);

    // Fills `out` with `frames` stereo frames of the limited mix, as the sound card takes it: on
    // the audio thread with a device, on the game's when recording.
    void Pull(float* out, int frames);

    // Holds every voice where it is (focus loss, the system suspending the game).
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

private:
    void RecordTick(double seconds);

    Mixer& mixer_;
    PeakLimiter limiter_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0: headless
    bool paused_ = false;
    WavWriter recording_;
    std::vector<float> block_;      // one tick's mix, grown to the longest tick
    double recordedSeconds_ = 0.0;  // the time the recording covers
    long long recordedFrames_ = 0;
};

}  // namespace engine
