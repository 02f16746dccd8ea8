#pragma once
#include <string>

#include "core/score_record.h"

namespace engine {
class Preferences;
}

// The rewards that outlive a run: each level's best score and the campaign total (the sum of
// the bests), kept in the preferences store beside the progress keys. A store written before
// they existed reads as no score yet.
class BestScores {
public:
    static constexpr const char* CAMPAIGN_TOTAL = "campaignTotal";

    // The store's key of a level's best, the level counted from 1: "bestScore1" … "bestScore40".
    static std::string Key(int level);
    static int Best(const engine::Preferences& store, int level);
    static int CampaignTotal(const engine::Preferences& store);
    // Keeps `score` as the level's best when it beats it, with the campaign total beside it,
    // saved at once; returns how the run stands.
    static Kite::ScoreRecord Record(engine::Preferences& store, int level, int score);
};
