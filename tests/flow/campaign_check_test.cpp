// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/data_check.h"
#include "tests/support/temp_assets.h"

namespace {

// Plants faults in a four-level campaign written as JSON, runs DataCheck over it and matches the
// reported problems by substring. Spawner builds one scene object and pastes its second argument
// in after the source, so that argument has to begin with a comma. Count then gives the number of
// problems holding a phrase, and the final total catches reports nobody expected.
std::string Spawner(const std::string& source, const std::string& more = "") {
    return R"({"name": "S", "components": [{"type": "Spawner", "source": {"template": ")" + source + "\"}" + more +
           "}]}";
}

// Counts matching problems rather than occurrences, so a problem that repeats the phrase still
// adds one.
int Count(const std::vector<std::string>& problems, const std::string& part) {
    return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                          [&](const std::string& p) { return p.find(part) != std::string::npos; }));
}

// Each fault the campaign rules look for, once, in a four-level list.
TEST(CampaignCheckTest, TheDataCheckNamesEveryLevelThatCouldNotBePlayedToItsEnd) {
    testing_support::TempAssets assets;
    assets.Template("Level Manager", R"({"name": "Level Manager", "components": [{"type": "LevelManager",
        "levels": ["Good", "Endless", "Idle", "Missing"]}]})");
    assets.Template("Rock", R"({"name": "Rock", "components": [{"type": "Asteroid"}]})");
    assets.Template("Hard Rock", R"({"name": "Hard Rock", "components": [{"type": "Asteroid",
        "collisionData": {"invincible": true}}]})");
    // Nest carries a spawner named S as its child, so a spawner whose source is Nest would copy
    // another spawner.
    assets.Template("Nest", R"({"name": "Nest", "children": [)" + Spawner("Rock") + "]}");
    assets.Template("Big One", R"({"name": "Big One", "components": [{"type": "Boss"}]})");
    // Levels built on Kit get their Faders indirectly, through the Overlay template that the
    // Instantiator lists.
    assets.Template("Kit", R"({"name": "Kit", "children": [{"name": "Game", "components": [{"type": "Game"}]}],
        "components": [{"type": "Instantiator", "instantiateOnce": [{"template": "Overlay"}]}]})");
    assets.Template("Overlay", R"({"name": "Overlay", "components": [{"type": "Faders"}]})");
    // Left open inside the bosses array: each scene adds its entries, or none, and then closes the
    // brackets itself.
    std::string bosses = R"({"name": "Bosses", "components": [{"type": "BossesInstantiater", "bosses": [)";
    assets.Scene("Good", R"({"objects": [{"template": "Kit"}, )" + Spawner("Rock", R"(, "waves": 3, "time": 2)") +
                             ", " + bosses + R"({"template": "Big One"}]}]}]})");
    // With 100000 waves 1 s apart, the last one comes after 99999 delays, hence 99999 s. The bare
    // Game object replaces Kit here, which leaves this level without Faders.
    assets.Scene("Endless", R"({"objects": [{"name": "Game", "components": [{"type": "Game"}]}, )" +
                                Spawner("Rock", R"(, "waves": 100000, "nextWaveDelay": 1)") + ", " + Spawner("Nest") +
                                ", " + Spawner("Hard Rock") + ", " + bosses + "]}]}]}");
    // Idle is third in the level list, but its spawner serves only levels 01 and 02.
    assets.Scene("Idle", R"({"objects": [{"template": "Kit"}, {"name": "Ending", "components": [{"type": "FinalSequence"}]}, )" +
                             Spawner("Rock", R"(, "levels": "01 02")") + "]}");
    engine::World world{assets.Settings()};
    std::vector<std::string> problems = engine::DataCheck::Run(world);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_EQ(Count(problems, "scenes/Good.json"), 0) << all;
    EXPECT_EQ(Count(problems, "scenes/Endless.json /S: Spawner: its last copy comes 99999 s in"), 1) << all;
    EXPECT_EQ(Count(problems, "copies a spawner (\"S\")"), 1) << all;
    EXPECT_EQ(Count(problems, "copies an invincible \"Hard Rock\""), 1) << all;
    EXPECT_EQ(Count(problems, "scenes/Endless.json: level 2 has no Faders"), 1) << all;
    EXPECT_EQ(Count(problems, "BossesInstantiater.bosses/0: no boss for the group of level 2"), 1) << all;
    EXPECT_EQ(Count(problems, "scenes/Idle.json: no spawner serves level 3"), 1) << all;
    EXPECT_EQ(Count(problems, "scenes/Idle.json: level 3 has a FinalSequence, so the game ends there and level 4"), 1) << all;
    EXPECT_EQ(Count(problems, "LevelManager.levels/3: no scene named \"Missing\""), 1) << all;
    // Eight is the sum of the single matches above, so any extra problem fails here.
    EXPECT_EQ(problems.size(), 8u) << all;
}

}  // namespace
