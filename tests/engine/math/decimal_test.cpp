// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/math/decimal.h"

namespace {

// Checks that decimal text and numbers convert both ways without loss. Reading is held to a table
// of accepted and refused spellings and to strtod on random text, writing to exact strings and to
// a round trip through ReadDecimal. The random tests use fixed seeds, so a failure comes back on
// the next run.
TEST(DecimalTest, ReadsThePlainDecimalSpellingOnly) {
    const std::pair<const char*, double> good[] = {
        {"0", 0}, {"-2.5", -2.5}, {"1e3", 1000}, {"4.E-1", 0.4}, {".5", 0.5}, {"7.", 7}, {"-0.125e+2", -12.5}};
    for (auto& [text, value] : good) {
        double out = -99;
        EXPECT_TRUE(engine::ReadDecimal(text, out)) << text;
        EXPECT_DOUBLE_EQ(out, value) << text;
    }
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1,5", "1e", "1e+", "0x10", "inf", "nan", "1e999", "1.2.3", "--1"}) {
        // A value none of the texts spell, so a write on failure would show.
        double out = -99;
        EXPECT_FALSE(engine::ReadDecimal(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, -99) << "untouched on failure: " << text;
    }
}

TEST(DecimalTest, WritesTheShortestTextThatReadsBackAsTheSameFloat) {
    const std::pair<float, const char*> cases[] = {
        {7, "7"}, {5.5f, "5.5"}, {100, "100"}, {-0.25f, "-0.25"}, {1e38f, "1e+38"}, {20.28f, "20.28"},
        // Nine places after the point do not hold this one; the exponent form's digits do.
        {0.0069803504339080533f, "0.0069803502"}};
    for (auto& [value, text] : cases) EXPECT_EQ(engine::WriteDecimal(value), text) << value;
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values, so floats of very different sizes turn up, the
        // tiniest included.
        uint32_t bits = random();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Infinity and NaN have no spelling that ReadDecimal accepts.
        if (!std::isfinite(v)) continue;
        double back = 0;
        ASSERT_TRUE(engine::ReadDecimal(engine::WriteDecimal(v), back)) << engine::WriteDecimal(v);
        ASSERT_EQ(static_cast<float>(back), v) << engine::WriteDecimal(v);
    }
}

TEST(DecimalTest, ReadsEveryNumberToTheSameBitsAsTheCLibrary) {
    // Short numbers take a quicker road than the C library's reader; both must give the
    // same double, down to the sign of a zero.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 100000; ++i) {
        std::string text = pick(3) == 0 ? "-" : "";
        // A point at `digits` or beyond is never written: with 3 digits, 3 and 4 give a whole
        // number and 0 gives a leading point.
        const int digits = 1 + pick(pick(2) ? 8 : 20), point = pick(digits + 2);
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            // Zeros are made common, about one digit in three, to get leading and trailing runs of
            // them.
            text += static_cast<char>('0' + (pick(4) == 0 ? 0 : pick(10)));
        }
        if (pick(2)) text += (pick(2) ? "e" : "E-") + std::to_string(pick(pick(2) ? 30 : 400));
        double read = 0;
        const double expected = std::strtod(text.c_str(), nullptr);
        // Large exponents overflow to infinity in strtod, and those texts must be refused.
        ASSERT_EQ(engine::ReadDecimal(text, read), std::isfinite(expected)) << text;
        if (!std::isfinite(expected)) continue;
        // Compares bytes because == takes -0.0 and 0.0 as equal.
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << ": " << read << " against " << expected;
    }
}

}  // namespace
