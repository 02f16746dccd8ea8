#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one format everything is mixed in: clips are converted to it when they load, so the
// mixer never converts or resamples anything but pitch.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;

// A sound decoded into memory as stereo interleaved float samples at kMixRate.
class AudioClip {
public:
    // `samples` is stereo interleaved at kMixRate; an odd trailing sample is dropped.
    AudioClip(std::string name, std::vector<float> samples);

    // Reads a WAV (any format SDL reads) or Ogg Vorbis file, recognised by its contents, not
    // its extension. On failure logs an error naming the file and the reason and returns null.
    // The clip is named after the file name without folder and extension.
    static std::unique_ptr<AudioClip> Load(const std::string& path);

    const std::string& Name() const { return _name; }
    int Frames() const { return static_cast<int>(_samples.size() / kMixChannels); }
    double Length() const { return static_cast<double>(Frames()) / kMixRate; }
    const float* Samples() const { return _samples.data(); }

private:
    std::string _name;
    std::vector<float> _samples;
};

}  // namespace engine
