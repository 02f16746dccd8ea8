// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/testing_aids.h"

#include "app/brake_key.h"
#include "app/options.h"
#include "engine/scene/world.h"
#include "player/player.h"

namespace app {

TestingAids::TestingAids(const Options& options, engine::World& world, std::unique_ptr<engine::InputSource> input)
    : options_(options) {
    if (options.autopilot) {
        auto brake = std::make_unique<BrakeKey>(std::move(input));
        pilot_ = std::make_unique<Autopilot>(brake.get());
        input = std::move(brake);
    }
    world.SetInputSource(std::move(input));
    if (!options.campaign.empty()) report_ = std::make_unique<CampaignReport>(options.lastLevel);
}

void TestingAids::BeforeFrame(engine::World& world) {
    if (pilot_) pilot_->Steer(world);
}

bool TestingAids::AfterFrame(engine::World& world) {
    // Once per ship, so that the ending can still take it away to have the ship shot down.
    Player* ship = Player::instance(world);
    if (options_.invincible && ship && madeInvincible_ != ship) {
        ship->collisionData.invincible = true;
        madeInvincible_ = ship;
    }
    if (options_.zoom > 1) Zoom(world);
    return report_ && report_->Observe(world, pilot_ ? pilot_->nukesUsed() : 0);
}

// The ship is moved rather than the camera: the backdrop covers the view where the camera is.
void TestingAids::Zoom(engine::World& world) {
    engine::Camera* camera = engine::Camera::Primary(world);
    if (!camera) return;
    if (zoomed_ != camera) {
        camera->halfHeight /= options_.zoom;
        zoomed_ = camera;
    }
    if (Player* ship = Player::instance(world)) {
        const engine::Vec3 centre = camera->object().position(), at = ship->object().position();
        ship->object().SetPosition({centre.x, centre.y, at.z});
    }
}

bool TestingAids::Finish() const { return !report_ || report_->Write(options_.campaign); }

}  // namespace app
