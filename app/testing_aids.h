// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "app/autopilot.h"
#include "app/campaign_report.h"
#include "engine/render/camera.h"
#include "engine/scene/ref.h"

namespace engine {
class InputSource;
class World;
}
class Player;

namespace app {

struct Options;

// The driver's testing aids around each frame: the autopilot's controls before it (its brake
// key among the run's input); after it, the invincible ship (every ship the run meets, level
// after level), the zoomed view and the campaign's record.
class TestingAids {
public:
    // Gives the world the run's input; with the autopilot flying, through its brake key.
    TestingAids(const Options& options, engine::World& world, std::unique_ptr<engine::InputSource> input);

    void BeforeFrame(engine::World& world);
    // True once a campaign run is over.
    bool AfterFrame(engine::World& world);
    // Writes the campaign's table, if one was asked for; false when it cannot be written.
    bool Finish() const;

private:
    void Zoom(engine::World& world);

    const Options& options_;
    engine::Ref<engine::Camera> zoomed_;  // the camera already brought closer
    std::unique_ptr<Autopilot> pilot_;
    std::unique_ptr<CampaignReport> report_;
    engine::Ref<Player> madeInvincible_;
};

}  // namespace app
