#include "app/testing_aids.h"

#include "app/options.h"
#include "player/player.h"

namespace app {

TestingAids::TestingAids(const Options& options) : options_(options) {
    if (options.autopilot) pilot_ = std::make_unique<Autopilot>();
    if (!options.campaign.empty()) report_ = std::make_unique<CampaignReport>(options.lastLevel);
}

void TestingAids::BeforeFrame(engine::World& world) {
    if (pilot_) pilot_->Steer(world);
}

bool TestingAids::AfterFrame(engine::World& world) {
    if (options_.invincible)
        if (Player* ship = Player::instance) ship->collisionData.invincible = true;
    if (options_.zoom > 1) Zoom(world);
    return report_ && report_->Observe(world, *pilot_);
}

// The ship is moved rather than the camera: the backdrop covers the view where the camera is.
void TestingAids::Zoom(engine::World& world) {
    engine::Camera* camera = engine::Camera::Primary(world);
    if (!camera) return;
    if (zoomed_ != camera) {
        camera->halfHeight /= options_.zoom;
        zoomed_ = camera;
    }
    if (Player* ship = Player::instance) {
        const engine::Vec3 centre = camera->object().position(), at = ship->object().position();
        ship->object().SetPosition({centre.x, centre.y, at.z});
    }
}

bool TestingAids::Finish() const { return !report_ || report_->Write(options_.campaign); }

}  // namespace app
