// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}
class Game;

namespace app {

// The record of a campaign run: one row per level played, with its game time, waves, kills,
// score, nukes, the ship's health left and how it ended (a lost level names what killed the
// ship). Watches the world after every frame.
class CampaignReport {
public:
    // The run ends after level `lastLevel` (1-40) is cleared or when the game-over panel shows.
    // A level closed by the final sequence is cleared: the ending has the ship shot down after
    // its eject order, and its game-over panel follows.
    explicit CampaignReport(int lastLevel) : lastLevel_(lastLevel) {}

    // True once the run is over.
    // `nukesUsed` counts the nukes fired so far in the run.
    bool Observe(engine::World& world, int nukesUsed);
    // A Markdown table with a summary line; false (logged) when the file cannot be written.
    bool Write(const std::string& path) const;

private:
    struct Row {
        int level = 0;
        double start = 0, seconds = 0;
        int waves = 0, kills = 0, score = 0, nukes = 0, health = 0;
        std::string result, cause;
        bool shotDownByEnding = false;
    };

    void Begin(engine::World& world, int nukesUsed);
    void CountKills(engine::World& world);

    int lastLevel_;
    std::vector<Row> rows_;
    const Game* game_ = nullptr;
    int nukesAtStart_ = 0;
    bool over_ = false;
    // The enemies listed in the last frame; those gone since were destroyed.
    std::vector<const void*> listed_, listedBefore_, gone_;
};

}  // namespace app
