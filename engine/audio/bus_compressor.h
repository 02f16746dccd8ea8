#pragma once

namespace engine {

// Evens out the sound effects' sum before the music joins it: while the effects run above
// kThreshold (the level the music is built to) their level is taken down by kRatio (5 dB
// more in gives 2 dB more out), so a level's stream of shots and blasts sits with the music
// instead of burying it, and a blast still stands out. The level is
// followed by its peaks, rising in kAttackSeconds and falling back over kReleaseSeconds; a
// sum that stays under the threshold comes out exactly as it went in.
class BusCompressor {
public:
    static constexpr float kThreshold = 0.126f;  // -18 dBFS
    static constexpr float kRatio = 2.5f;
    static constexpr double kAttackSeconds = 0.004;
    static constexpr double kReleaseSeconds = 0.3;

    // Compresses `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    // The gain of the last frame processed: 1 under the threshold.
    double gain() const { return gain_; }

private:
    double level_ = 0.0;
    double gain_ = 1.0;
};

}  // namespace engine
