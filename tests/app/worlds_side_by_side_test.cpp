// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/state_dump.h"
#include "flow/game.h"
#include "tests/support/flown_level.h"

namespace {

constexpr int kFrames = 1500;

// Where two dumps first part: a JSON pointer, empty when they are the same.
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
    if (a.type() != b.type() || !(a.is_object() || a.is_array())) return a == b ? "" : at;
    if (a.size() != b.size()) return at + " (sizes " + std::to_string(a.size()) + ", " + std::to_string(b.size()) + ")";
    for (auto it = a.begin(); it != a.end(); ++it) {
        const std::string key = a.is_object() ? it.key() : std::to_string(std::distance(a.begin(), it));
        const nlohmann::json& other = a.is_object() ? b.value(key, nlohmann::json()) : b[std::stoul(key)];
        if (std::string where = FirstDifference(*it, other, at + "/" + key); !where.empty()) return where;
    }
    return "";
}

nlohmann::json FlownAlone(int level) {
    testing_support::FlownLevel run(level);
    for (int frame = 0; frame < kFrames; ++frame) run.Step();
    return engine::StateDump::Write(run.run().world());
}

// Two levels played in one process, frame by frame in turn (both autopilots set their
// controls before either frame runs), each end where it ends played alone: nothing of one
// world's game (its ship, enemy lists, pause, controls, music rotation, pools) reaches into
// the other.
TEST(WorldsSideBySideTest, TwoLevelsSteppedInTurnEachEndAsTheyDoAlone) {
    const int levels[] = {7, 33};
    const nlohmann::json alone[] = {FlownAlone(levels[0]), FlownAlone(levels[1])};
    auto first = std::make_unique<testing_support::FlownLevel>(levels[0]);
    auto second = std::make_unique<testing_support::FlownLevel>(levels[1]);
    for (int frame = 0; frame < kFrames; ++frame) {
        first->Steer();
        second->Steer();
        first->Advance();
        second->Advance();
    }
    const nlohmann::json together[] = {engine::StateDump::Write(first->run().world()),
                                       engine::StateDump::Write(second->run().world())};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(alone[i]["statics"]["Game"]["gameState"], static_cast<int>(Game::State::Playing)) << "mid-fight";
        EXPECT_EQ(FirstDifference(together[i], alone[i]), "") << "level " << levels[i];
    }
}

}  // namespace
