#include "engine/math/decimal.h"

#include <cctype>
#include <cmath>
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
    // The text is plain decimal by now, which strtod reads alike in the "C" locale the game
    // keeps.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

namespace {
// The fewest digits (up to a float's nine) in `format` that read back as `v`.
std::string Shortest(const char* format, float v) {
    char text[64];
    for (int digits = 0; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, format, digits, static_cast<double>(v));
        double back = 0;
        if (ReadDecimal(text, back) && static_cast<float>(back) == v) break;
    }
    return text;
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
    return plain.size() <= exponent.size() ? plain : exponent;
}

}  // namespace engine
