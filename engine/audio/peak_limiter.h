#pragma once

namespace engine {

// The mix's last stage: keeps every sample under kCeiling however many loud sounds meet. Below
// the ceiling a signal passes untouched; a peak above it turns the whole mix down at once, by
// just enough, and the level comes back over kReleaseSeconds. Turning everything down together
// keeps the balance of what is playing (a loud explosion pushes the music back a little) and
// never bends a waveform the way clipping does.
class PeakLimiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr double kReleaseSeconds = 0.15;

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    // 1 while nothing is held down.
    float gain() const { return static_cast<float>(gain_); }

private:
    double gain_ = 1.0;
};

}  // namespace engine
