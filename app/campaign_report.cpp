#include "app/campaign_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/autopilot.h"
#include "core/panel_state.h"
#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/player.h"

namespace app {
bool CampaignReport::Observe(engine::World& world, const Autopilot& pilot) {
    if (over_) return true;
    Game* game = Game::instance;
    if (game && game != game_) Begin(world, pilot);
    if (rows_.empty()) return false;
    Row& row = rows_.back();
    CountKills();
    if (Player* ship = Player::instance) row.score = ship->collisionData.score;
    row.nukes = pilot.nukesUsed() - nukesAtStart_;
    if (row.result.empty()) row.seconds = world.clock().seconds - row.start;
    bool lost = game && (game->gameState == Game::State::ShipLost || game->gameState == Game::State::CountingDown);
    if (row.result.empty() && lost && !row.shotDownByEnding) {
        // The last level's ending orders the ship abandoned and has it shot down: the story's loss.
        if (Player::state == Player::Mode::Drift) row.shotDownByEnding = true;
        else row.result = "lost";
    }
    if (row.result.empty() && game && game->gameState == Game::State::Leaving) {
        row.result = "cleared";
        over_ = row.level >= lastLevel_;
    }
    Kite::PanelState* gameOver = Kite::PanelState::gameOver;
    if (gameOver && gameOver->PanelShowing()) {
        if (row.result.empty()) row.result = row.shotDownByEnding ? "cleared" : "game over";
        over_ = true;
    }
    return over_;
}

void CampaignReport::Begin(engine::World& world, const Autopilot& pilot) {
    game_ = Game::instance;
    Row row;
    row.level = LevelManager::StoredLevelIndex(world) + 1;
    row.start = world.clock().seconds;
    for (Spawner* spawner : Spawner::spawners) row.waves += spawner->waves;
    rows_.push_back(row);
    nukesAtStart_ = pilot.nukesUsed();
    listed_.clear();
}

void CampaignReport::CountKills() {
    listedBefore_.swap(listed_);
    listed_.clear();
    for (auto* list : {&Asteroid::asteroids, &Alien::aliens, &Boss::bosses})
        for (auto* enemy : *list) listed_.push_back(enemy);
    std::sort(listed_.begin(), listed_.end());
    gone_.clear();
    std::set_difference(listedBefore_.begin(), listedBefore_.end(), listed_.begin(), listed_.end(),
                        std::back_inserter(gone_));
    rows_.back().kills += static_cast<int>(gone_.size());
}

bool CampaignReport::Write(const std::string& path) const {
    std::ofstream out(path);
    out << "| level | result | game time | waves | kills | score | nukes |\n|---|---|---|---|---|---|---|\n";
    int cleared = 0;
    double longest = 0, total = 0;
    for (const Row& row : rows_) {
        char time[32];
        std::snprintf(time, sizeof time, "%d:%02d", static_cast<int>(row.seconds) / 60, static_cast<int>(row.seconds) % 60);
        out << "| " << row.level << " | " << (row.result.empty() ? "unfinished" : row.result) << " | " << time << " | "
            << row.waves << " | " << row.kills << " | " << row.score << " | " << row.nukes << " |\n";
        cleared += row.result == "cleared";
        longest = std::max(longest, row.seconds);
        total += row.seconds;
    }
    out << "\n" << cleared << " of " << rows_.size() << " levels cleared; longest " << static_cast<int>(longest)
        << " s, all " << static_cast<int>(total) << " s of game time.\n";
    if (!out) {
        engine::Log::Error("cannot write the campaign report to " + path);
        return false;
    }
    return true;
}

}  // namespace app
