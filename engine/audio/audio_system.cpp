// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Every live system, for sources that find theirs by serial; a world has one, tests make many.
std::vector<AudioSystem*>& Systems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

std::uint64_t lastSerial = 0;

}  // namespace

AudioSystem::AudioSystem(World& world, AudioDevice::Mode mode)
    : world_(world), device_(mixer_, mode), serial_(++lastSerial), clock_(world.clock().seconds) {
    if (Of(world)) Log::Error("audio: a second audio system for one world; its sources keep using the first");
    else world.Slot<AudioSystem*>() = this;
    Systems().push_back(this);
    world.AddSystem(this);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(this);
    if (Of(world_) == this) world_.Slot<AudioSystem*>() = nullptr;
    std::erase(Systems(), this);
    // Sources that outlive the system find it gone by its serial; nothing may read a clip now.
    mixer_.StopAll();
}

AudioSystem* AudioSystem::Of(const World& world) {
    AudioSystem* const* slot = world.FindSlot<AudioSystem*>();
    return slot ? *slot : nullptr;
}

AudioSystem* AudioSystem::Current() {
    World* world = World::Current();
    return world ? Of(*world) : nullptr;
}

AudioSystem* AudioSystem::WithSerial(std::uint64_t serial) {
    for (AudioSystem* system : Systems())
        if (system->serial_ == serial) return system;
    return nullptr;
}

void AudioSystem::AfterInput(World& world) {
    for (const InputEvent& event : world.input().events()) {
        if (event.type == InputEvent::Type::SystemPause) SetPaused(true);
        if (event.type == InputEvent::Type::SystemResume) SetPaused(false);
    }
}

void AudioSystem::EndFrame(World& world) {
    // The world's running time, not the frame's float delta: summing deltas would drift the
    // voices away from the world clock over a long run.
    const double now = world.clock().seconds;
    device_.Tick(now - clock_);
    clock_ = now;
}

}  // namespace engine
