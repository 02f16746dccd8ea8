// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Counts the program's heap allocations while switched on, so a benchmark or a test can show
// that a steady frame makes none. Every allocation from the heap is seen: operator new in
// every form and the C allocator's functions, so memory that C libraries (the font renderer,
// the image decoder) take for themselves counts too.
namespace counting_allocator {

void Start();
// The allocations since Start; counting stops.
std::int64_t Stop();

}  // namespace counting_allocator
