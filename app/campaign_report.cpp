// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/campaign_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <iterator>

#include "core/panel_state.h"
#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "engine/platform/log.h"
#include "engine/platform/safe_file.h"
#include "engine/scene/world.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/player.h"

namespace app {
// Watches a campaign run frame by frame and turns it into a table with one row per level. Observe
// opens a row through Begin when it meets another Game instance, then updates the newest row:
// kills, score and nukes on each call, time and health only until the row has a result. Once over_
// is set, Observe returns at once, so the rows stay as they are for Write, which formats them and
// stores the text.
bool CampaignReport::Observe(engine::World& world, int nukesUsed) {
    if (over_) return true;
    Game* game = Game::instance(world);
    if (game && game != game_) Begin(world, nukesUsed);
    if (rows_.empty()) return false;
    Row& row = rows_.back();
    CountKills(world);
    Player* ship = Player::instance(world);
    if (ship) row.score = ship->collisionData.score;
    row.nukes = nukesUsed - nukesAtStart_;
    if (row.result.empty()) {
        row.seconds = world.clock().seconds - row.start;
        if (ship) row.health = ship->collisionData.structuralIntegrity, row.cause = ship->lastHarm;
    }
    bool lost = game && (game->gameState == Game::State::ShipLost || game->gameState == Game::State::CountingDown);
    // While the ship drifts, the loss is only marked and result stays empty, so the row can still
    // become "cleared" below.
    if (row.result.empty() && lost && !row.shotDownByEnding) {
        // The last level's ending orders the ship abandoned and has it shot down: the story's loss.
        if (Player::state(world) == Player::Mode::Drift) row.shotDownByEnding = true;
        else row.result = "lost", row.health = 0;
    }
    if (row.result.empty() && game && game->gameState == Game::State::Leaving) {
        row.result = "cleared";
        over_ = row.level >= lastLevel_;
    }
    Kite::PanelState* gameOver = Kite::PanelState::gameOver(world);
    if (gameOver && gameOver->PanelShowing()) {
        // A result set earlier stands: a row already "lost" stays lost when the panel shows.
        if (row.result.empty()) row.result = row.shotDownByEnding ? "cleared" : "game over";
        over_ = true;
    }
    return over_;
}

void CampaignReport::Begin(engine::World& world, int nukesUsed) {
    game_ = Game::instance(world);
    Row row;
    row.level = LevelManager::StoredLevelIndex(world) + 1;
    row.start = world.clock().seconds;
    for (Spawner* spawner : Spawner::spawners(world)) row.waves += spawner->waves;
    rows_.push_back(row);
    nukesAtStart_ = nukesUsed;
    // Forgets the previous level's enemies; otherwise those that vanished with it would count as
    // kills in the new row.
    listed_.clear();
}

void CampaignReport::CountKills(engine::World& world) {
    listedBefore_.swap(listed_);
    listed_.clear();
    // Only the addresses are kept and compared, so an entry whose enemy has since been destroyed
    // is never dereferenced.
    for (auto* list : {&Asteroid::asteroids(world), &Alien::aliens(world), &Boss::bosses(world)})
        for (auto* enemy : *list) listed_.push_back(enemy);
    // set_difference needs both ranges sorted; listedBefore_ was sorted here a call earlier. With
    // A, B, C before and B, C, D now, gone_ holds A: one kill, and the newcomer D counts for
    // nothing.
    std::sort(listed_.begin(), listed_.end());
    gone_.clear();
    std::set_difference(listedBefore_.begin(), listedBefore_.end(), listed_.begin(), listed_.end(),
                        std::back_inserter(gone_));
    rows_.back().kills += static_cast<int>(gone_.size());
}

bool CampaignReport::Write(const std::string& path) const {
    std::ostringstream out;
    out << "| level | result | game time | waves | kills | score | nukes | health | killed by |\n"
           "|---|---|---|---|---|---|---|---|---|\n";
    int cleared = 0;
    double longest = 0, total = 0;
    for (const Row& row : rows_) {
        char time[32];
        // Whole seconds, cut rather than rounded: 125.7 becomes 2:05.
        std::snprintf(time, sizeof time, "%d:%02d", static_cast<int>(row.seconds) / 60, static_cast<int>(row.seconds) % 60);
        out << "| " << row.level << " | " << (row.result.empty() ? "unfinished" : row.result) << " | " << time << " | "
            << row.waves << " | " << row.kills << " | " << row.score << " | " << row.nukes << " | " << row.health
            << " | " << (row.result == "lost" && !row.cause.empty() ? row.cause : "-") << " |\n";
        cleared += row.result == "cleared";
        longest = std::max(longest, row.seconds);
        total += row.seconds;
    }
    out << "\n" << cleared << " of " << rows_.size() << " levels cleared; longest " << static_cast<int>(longest)
        << " s, all " << static_cast<int>(total) << " s of game time.\n";
    std::string error;
    if (engine::SafeFile::Write(path, out.str(), error)) return true;
    engine::Log::Error("the campaign report: " + error);
    return false;
}

}  // namespace app
