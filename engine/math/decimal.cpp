// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/math/decimal.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Digits from `i`; returns how many.
size_t Digits(std::string_view text, size_t& i) {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
}

// The powers of ten a double holds exactly, and the largest whole number below which it
// holds every one.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestPower = 22;
constexpr uint64_t kLargestExact = uint64_t{1} << 53;

// Well-formed `text` whose digits and power of ten are both exact doubles: the nearest
// double comes from one rounded multiplication or division (Clinger's fast path), as strtod
// gives it, without the wide arithmetic a web build's strtod emulates slowly. False for
// any other number.
bool ReadFast(std::string_view text, double& out) {
    const bool negative = text[0] == '-';
    uint64_t digits = 0;
    int exponent = 0;
    bool afterPoint = false;
    size_t i = negative ? 1 : 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (digits > kLargestExact / 10) return false;
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
        if (afterPoint) --exponent;
    }
    if (i < text.size()) {
        std::string_view power = text.substr(i + 1);
        const bool down = power[0] == '-';
        if (power[0] == '-' || power[0] == '+') power.remove_prefix(1);
        int value = 0;
        for (char c : power)
            if ((value = value * 10 + (c - '0')) > 2 * kLargestPower) return false;
        exponent += down ? -value : value;
    }
    if (digits > kLargestExact || exponent > kLargestPower || exponent < -kLargestPower) return false;
    const double whole = static_cast<double>(digits);
    const double value = exponent >= 0 ? whole * kExactPowers[exponent] : whole / kExactPowers[-exponent];
    out = negative ? -value : value;
    return true;
}
}  // namespace

bool ReadDecimal(std::string_view text, double& out) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = Digits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += Digits(text, i);
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (Digits(text, i) == 0) return false;
    }
    if (i != text.size()) return false;
    if (ReadFast(text, out)) return true;
    // The text is plain decimal by now, which strtod reads alike in the "C" locale the game
    // keeps.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

namespace {
// The fewest digits (up to a float's nine) in `format` that read back as `v`; empty when
// none do (a small number written plainly can need more places).
std::string Shortest(const char* format, float v) {
    char text[64];
    for (int digits = 0; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, format, digits, static_cast<double>(v));
        double back = 0;
        if (ReadDecimal(text, back) && static_cast<float>(back) == v) return text;
    }
    return {};
}
}  // namespace

std::string WriteDecimal(float v) {
    char text[64];
    if (!std::isfinite(v)) {
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }
    std::string exponent = Shortest("%.*g", v);
    if (std::fabs(v) >= 1e16f) return exponent;
    std::string plain = Shortest("%.*f", v);
    return !plain.empty() && plain.size() <= exponent.size() ? plain : exponent;
}

}  // namespace engine
