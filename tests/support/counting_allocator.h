// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Counts the program's heap allocations (operator new in every form) while switched on, so a
// benchmark can show that a steady frame makes none. Memory C libraries take with malloc
// themselves is not seen.
namespace counting_allocator {

void Start();
// The allocations since Start; counting stops.
std::int64_t Stop();

}  // namespace counting_allocator
