// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/random.h"
#include "engine/platform/recording_services.h"
#include "engine/scene/state_records.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

namespace {

// WholeBetween leaves its upper end out, while RealBetween may return its own. The draws of all
// three methods are interleaved on one generator.
TEST(RandomTest, RangesFollowTheGameRules) {
    engine::Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.WholeBetween(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = random.RealBetween(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(random.PointInUnitSphere().Length(), 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(random.WholeBetween(3, 3), 3);
    // An empty or reversed range gives its first argument rather than failing.
    EXPECT_EQ(random.WholeBetween(5, 2), 5);
    EXPECT_EQ(random.RealBetween(2, 2), 2);
    // 0..359 never gives 359; a one-wide range gives its start only.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(random.WholeBetween(7, 8), 7);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    engine::Random a(9), b(9);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.WholeBetween(0, 1000000), b.WholeBetween(0, 1000000));
}

TEST(RandomTest, ASeedDrawsWhatTheDesktopsLibraryDrew) {
    // The generator's numbers are the same everywhere, but each standard library maps them
    // onto a range its own way. The game maps them itself, as this one does, so seeded runs
    // keep their outcomes here and play the same in a browser.
    engine::Random random(9);
    // Both generators start from the same seed and must use up the same number of draws per call.
    // One extra draw in any mapping would put all later comparisons out of step. The standard
    // distribution includes its upper end, hence 499 for a range that stops before 500.
    std::mt19937_64 standard(9);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.WholeBetween(-500, 500), std::uniform_int_distribution<int>(-500, 499)(standard));
        // The fraction is a whole number from 0 to 2^24 divided by 2^24. A float holds each such
        // value exactly, and 1.0 itself can come out.
        ASSERT_EQ(random.Fraction(),
                  static_cast<float>(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(standard)) / (1u << 24));
        ASSERT_EQ(random.WholeBetween(0, 3), std::uniform_int_distribution<int>(0, 2)(standard));
    }
}

TEST(ServicesTest, OnlyWebAndMailAddressesOpen) {
    engine::RecordingServices services;
    testing_support::LogCapture log;
    // The scheme is matched in any letter case, and a mail address may carry a subject and a body
    // but no attachment. Percent codes are followed through several layers: %252561 decodes to
    // %2561, then %61, then "a", which spells "attach". The last address is 20 + 1980 = 2000
    // characters, exactly the longest allowed.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.org/page", true}, {"HTTP://example.org", true},   {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"https:/broken", false},
        {"", false},                        {"https://a.org/\nx", false},   {"ftp://example.org", false},
        {"mailto:a@b.org?subject=Hi&body=x", true},
        {"mailto:a@b.org?attach=/etc/passwd", false},
        {"mailto:a@b.org?subject=x&Attachment=~/.ssh/id_rsa", false},
        {"mailto:a@b.org?%61ttach=/etc/passwd", false},
        {"mailto:a@b.org?subject=x;attach=/etc/passwd", false},
        {"mailto:a@b.org?%2561ttach=/etc/passwd", false},
        {"mailto:a@b.org?%252561ttach=/etc/passwd", false},
        {"https://example.org/" + std::string(1980, 'a'), true},
    };
    for (auto& [url, allowed] : cases) EXPECT_EQ(services.OpenUrl(url), allowed) << url;
    // The five allowed cases; a refused address is not recorded.
    EXPECT_EQ(services.openedUrls.size(), 5u);
    // Openers cut or drop long addresses and still report success, so they are refused here.
    EXPECT_FALSE(services.OpenUrl("https://example.org/" + std::string(100000, 'a')));
    EXPECT_TRUE(log.Contains("at most 2000 characters"));
    for (auto& line : log.lines) EXPECT_LT(line.size(), 400u);
    EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd\""));
}

struct Counter {
    int count = 0;
};
// The initialiser runs before main, so the record is there before any test asks for it; the
// variable exists only for that. FindSlot gives null in a world with no counter, and -1 sets that
// apart from a count of 0.
[[maybe_unused]] const bool registered = engine::StateRecords::Add("test.counter", [](const engine::World& world) {
    const Counter* counter = world.FindSlot<Counter>();
    return nlohmann::json(counter ? counter->count : -1);
});

TEST(StateRecordsTest, EachWorldShowsItsOwnRecordsAndANewWorldStartsWithout) {
    engine::World first;
    // Slot makes the counter on first use, whereas the dump only looks for it.
    first.Slot<Counter>().count = 5;
    engine::World second;
    EXPECT_EQ(engine::World::Current(), &second);
    EXPECT_EQ(engine::StateRecords::Dump(second)["test.counter"], -1) << "not made in this world yet";
    second.Slot<Counter>().count = 2;
    // The second world is the current one here, so the dump has to read the world it is given.
    EXPECT_EQ(engine::StateRecords::Dump(first)["test.counter"], 5);
    EXPECT_EQ(engine::StateRecords::Dump(second)["test.counter"], 2);
}

}  // namespace
