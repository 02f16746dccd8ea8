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
    // Once per ship, so that the ending can still take it away to have the ship shot down.
    Player* ship = Player::instance;
    if (options_.invincible && ship && madeInvincible_ != ship) {
        ship->collisionData.invincible = true;
        madeInvincible_ = ship;
    }
    return report_ && report_->Observe(world, *pilot_);
}

bool TestingAids::Finish() const { return !report_ || report_->Write(options_.campaign); }

}  // namespace app
