#include <gtest/gtest.h>

#include <string>

#include "engine/math/decimal.h"

namespace {

TEST(DecimalTest, ReadsThePlainDecimalSpellingOnly) {
    const std::pair<const char*, double> good[] = {
        {"0", 0}, {"-2.5", -2.5}, {"1e3", 1000}, {"4.E-1", 0.4}, {".5", 0.5}, {"7.", 7}, {"-0.125e+2", -12.5}};
    for (auto& [text, value] : good) {
        double out = -99;
        EXPECT_TRUE(engine::ReadDecimal(text, out)) << text;
        EXPECT_DOUBLE_EQ(out, value) << text;
    }
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1,5", "1e", "1e+", "0x10", "inf", "nan", "1e999", "1.2.3", "--1"}) {
        double out = -99;
        EXPECT_FALSE(engine::ReadDecimal(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, -99) << "untouched on failure: " << text;
    }
}

}  // namespace
