#pragma once
#include <string_view>

namespace engine {

// A finite decimal number in the data's one spelling, whatever the locale or the standard
// library: an optional "-", digits with at most one ".", an optional exponent ("e-3").
// Nothing may come before or after it. False, with `out` untouched, for anything else.
bool ReadDecimal(std::string_view text, double& out);

}  // namespace engine
