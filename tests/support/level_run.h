// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"

namespace testing_support {

// A simple autopilot: the ship turns all the time and thrusts in bursts, firing all round.
inline std::string Autopilot() {
    std::string script = "95 key-down Left\n";
    for (int frame = 100; frame < 20000; frame += 150)
        script += std::to_string(frame) + " key-down Up\n" + std::to_string(frame + 40) + " key-up Up\n";
    return script;
}

// A shipped level run headless the way the game runs it, flown by the autopilot: the world
// with its render, interface and audio systems, preferences in memory.
class LevelRun {
public:
    explicit LevelRun(int level, std::uint64_t seed = 3) : world_(Settings(seed)) {
        world_.preferences().SetInteger("levelIndex", level - 1);
        world_.SetInputSource(engine::ScriptedInput::FromText(Autopilot(), "autopilot"));
        world_.clock().fixedFrameSeconds = kFrameSeconds;
        world_.LoadSceneNow("Level " + std::to_string(level));
    }

    static constexpr double kFrameSeconds = 1.0 / 60;
    void Step() { world_.Step(kFrameSeconds); }
    engine::World& world() { return world_; }
    engine::RenderSystem& render() { return render_; }

private:
    static engine::WorldSettings Settings(std::uint64_t seed) {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        s.seed = seed;
        return s;
    }

    engine::World world_;
    engine::RenderSystem render_{world_};
    engine::InterfaceSystem interface_{world_, render_};
    engine::AudioSystem audio_{world_, engine::AudioDevice::Mode::Headless};
};

}  // namespace testing_support
