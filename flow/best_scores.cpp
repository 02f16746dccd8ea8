/*
 * Reads and records best scores in a preferences store, with one key per level and a stored
 * campaign total. Record writes only on an improvement and then adds the total up again from the
 * levels' own keys.
 */
#include "flow/best_scores.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/platform/preferences.h"
#include "flow/level_manager.h"

namespace {
// A hand-edited or damaged store may hold anything; a score is never below 0.
int Stored(const engine::Preferences& store, const std::string& key) { return std::max(0, store.Integer(key, 0)); }

// Adds in 64 bits and caps at INT_MAX, since several large stored values could overflow an int.
int SumOfBests(const engine::Preferences& store) {
    int64_t sum = 0;
    for (int level = 1; level <= LevelManager::LEVEL_COUNT; ++level) sum += BestScores::Best(store, level);
    return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
}
}  // namespace

std::string BestScores::Key(int level) { return "bestScore" + std::to_string(level); }

int BestScores::Best(const engine::Preferences& store, int level) { return Stored(store, Key(level)); }

int BestScores::CampaignTotal(const engine::Preferences& store) {
    return store.Has(CAMPAIGN_TOTAL) ? Stored(store, CAMPAIGN_TOTAL) : SumOfBests(store);
}

Kite::ScoreRecord BestScores::Record(engine::Preferences& store, int level, int score) {
    Kite::ScoreRecord record;
    record.level = level;
    record.score = score;
    record.best = Best(store, level);
    // A tie is no new best and writes nothing.
    record.newBest = score > record.best;
    if (record.newBest) {
        record.best = score;
        store.SetInteger(Key(level), score);
        // The sum reads the level's key back, so the new best must be set first.
        store.SetInteger(CAMPAIGN_TOTAL, SumOfBests(store));
        store.Save();
    }
    record.campaignTotal = CampaignTotal(store);
    return record;
}
