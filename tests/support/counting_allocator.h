// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Counts the program's heap allocations while switched on, so a benchmark or a test can show
// that a steady frame makes none: operator new in every form, and apart from it the C
// allocator's own functions, which C libraries (the font renderer, the audio decoder) call
// for themselves.
namespace counting_allocator {

struct Counts {
    std::int64_t made = 0;     // through operator new
    std::int64_t cMalloc = 0;  // through malloc and its kin, called by C code
};

void Start();
// The allocations through operator new since Start; counting stops.
std::int64_t Stop();
// Both counts since Start; counting stops.
Counts StopBoth();

}  // namespace counting_allocator
