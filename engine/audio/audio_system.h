// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/scene/world.h"

namespace engine {

// The sound of one world: its mixer and the device that plays it. Whoever runs the world makes
// one (Mode::Headless for tests and tools: nothing is heard, yet every voice ends exactly when
// it would on a device) and keeps it for the world's life: create it after the world, destroy
// it before. Audio sources find it through Of(world); in a world without one they play
// nothing and report not playing.
//
// Headless, a frame's time moves the voices on at the end of that frame, so a sound started
// during frame N (or before the first frame) has had N's time once N is over. A clip of
// length L at pitch p therefore reports playing after every frame that ends before L / p has
// passed and stops in the frame whose end reaches it: 0.5 s at pitch 2 with 1/60 s frames
// plays after frame 14 and is over after frame 15.
class AudioSystem final : public FrameSystem {
public:
    AudioSystem(World& world, AudioDevice::Mode mode);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Null when the world has none.
    static AudioSystem* Of(const World& world);
    // The system of World::Current(), for static helpers of the game.
    static AudioSystem* Current();

    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }
    bool IsHeadless() const { return device_.IsHeadless(); }
    // Headless only: writes everything the world sounds from now on to a WAV file (see
    // AudioDevice::Record). False, logged, when it cannot.
    bool Record(const std::string& path) { return device_.Record(path); }
    // Completes that file; false, logged, when any of it could not be written.
    bool FinishRecording() { return device_.FinishRecording(); }

    // Holds every voice where it is. The system does this by itself when the host reports that
    // it suspends the game (system-pause and system-resume input events).
    void SetPaused(bool paused) { device_.SetPaused(paused); }
    bool IsPaused() const { return device_.IsPaused(); }

    void AfterInput(World& world) override;
    void EndFrame(World& world) override;

private:
    friend class AudioSource;
    // Sources remember which system holds their voices by serial, never by pointer: the
    // system may be gone (and another made at the same address) while a source still lives.
    std::uint64_t serial() const { return serial_; }
    static AudioSystem* WithSerial(std::uint64_t serial);

    World& world_;
    Mixer mixer_;  // before the device: the device's audio thread reads it until it closes
    AudioDevice device_;
    std::uint64_t serial_;
    double clock_;  // the world time the voices have been moved on to
};

}  // namespace engine
