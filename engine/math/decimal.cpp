#include "engine/math/decimal.h"

#include <cctype>
#include <cmath>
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

}  // namespace engine
