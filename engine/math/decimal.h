// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace engine {

// A finite decimal number in the data's one spelling, whatever the locale or the standard
// library: an optional "-", digits with at most one ".", an optional exponent ("e-3").
// Nothing may come before or after it. False, with `out` untouched, for anything else.
bool ReadDecimal(std::string_view text, double& out);

// The shortest text ReadDecimal reads back as the same float, plain where that is no longer
// than the exponent form: "7", "5.5", "100", "1e+38". (Not every standard library a build
// uses can write floats this way itself.)
std::string WriteDecimal(float v);

}  // namespace engine
