#pragma once

namespace Kite {

// How one run of a level stands against the scores kept from earlier runs: what the level's
// end and the game-over panel tell the player.
struct ScoreRecord {
    int level = 0;
    int score = 0;
    // The level's best after this run.
    int best = 0;
    bool newBest = false;
    // The run won the campaign's last level.
    bool campaignDone = false;
    // The sum of every level's best, this run's included.
    int campaignTotal = 0;
};

}  // namespace Kite
