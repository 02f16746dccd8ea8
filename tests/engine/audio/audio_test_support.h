// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"

namespace audio_test {

// Collects log lines for the life of the scope instead of printing them.
class LogCapture {
public:
    // The sink captures `this`, so lines reach this object directly. SetSink hands back the sink
    // it replaces, which is kept for the destructor.
    LogCapture()
        : _previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
              lines.emplace_back(level, std::string(message));
          })) {}
    // Captures that overlap must end in reverse order of creation, as nested scopes do, or a stale
    // sink would be put back.
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    // A copy would restore the previous sink a second time, and the installed sink would still
    // write to the first object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& line : lines) n += line.first == level;
        return n;
    }

    // Declared before _previous, so it is already constructed when the initializer of _previous
    // installs the sink that appends to it.
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    engine::Log::Sink _previous;
};

inline engine::AudioClip Tone(double hertz, double seconds, float amplitude = 0.5f) {
    const int frames = static_cast<int>(seconds * engine::kMixRate);
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * i / engine::kMixRate));
    return engine::AudioClip("tone", std::move(samples));
}

inline engine::AudioClip Constant(int frames, float left, float right) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = left;
        samples[2 * i + 1] = right;
    }
    return engine::AudioClip("constant", std::move(samples));
}

// Sign changes of one channel of an interleaved stereo buffer.
inline int ZeroCrossings(const std::vector<float>& stereo, int channel) {
    int crossings = 0;
    // Starts at the channel's second frame, so i - 2 is its first. Zero counts as positive: 0.2,
    // 0.0, -0.2 is one crossing.
    for (size_t i = 2 + channel; i < stereo.size(); i += 2)
        crossings += (stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f);
    return crossings;
}

}  // namespace audio_test
